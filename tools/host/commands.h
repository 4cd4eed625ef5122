#pragma once
#include "tools/host/options.h"

namespace vel::host {

// Each returns the process's exit status; errors are one line on standard error.
int runInfo(const Options& options);
int runRenderTest(const Options& options);
int runEdit(const Options& options);
#ifdef VEL_HOST_EDITOR
int runEditor(const Options& options);
#endif
#ifdef VEL_HOST_SOUND_FILES
int runRender(const Options& options);
int runDemo(const Options& options);
#endif

} // namespace vel::host
