# Extra sources of the ivra library, one line each.
target_sources(ivra PRIVATE icon.cpp)
