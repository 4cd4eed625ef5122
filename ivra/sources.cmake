# Extra sources of the ivra library, one line each.
target_sources(ivra PRIVATE icon.cpp)
# The signal path and meters on their own, so tests and the benchmark link only the DSP.
add_library(ivra_dsp STATIC signal_path.cpp targets.cpp)
target_include_directories(ivra_dsp PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(ivra PUBLIC ivra_dsp)
