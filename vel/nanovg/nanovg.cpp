// NanoVG itself, with its font stash and TrueType rasteriser. The C source is valid C++ only.
#include <nanovg.c>
