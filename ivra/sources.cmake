# Extra sources of the ivra library, one line each.
target_sources(ivra PRIVATE icon.cpp)
# The signal path and meters on their own, so tests and the benchmark link only the DSP.
add_library(ivra_dsp STATIC signal_path.cpp targets.cpp tail.cpp)
target_link_libraries(ivra_dsp PUBLIC vel_shell)
vel_layer_check(ivra_dsp)
target_link_libraries(ivra PUBLIC ivra_dsp)
