// Every VST3 declaration vel uses.
#pragma once

#include "vel/vst3/base.h"
#include "vel/vst3/component.h"
#include "vel/vst3/controller.h"
#include "vel/vst3/key_codes.h"
#include "vel/vst3/processor.h"
#include "vel/vst3/view.h"
