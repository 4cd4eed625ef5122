#include "vel/core/param_def.h"

#include <cmath>

namespace vel {

double toNormalised(const ParamDef& def, double x)
{
    x = clamp(def, x);
    if (def.max == def.min)
        return 0.0;
    if (def.logarithmic)
        return std::log(x / def.min) / std::log(def.max / def.min);
    return (x - def.min) / (def.max - def.min);
}

double fromNormalised(const ParamDef& def, double n)
{
    if (n < 0.0)
        n = 0.0;
    else if (n > 1.0)
        n = 1.0;
    double x = def.logarithmic ? def.min * std::pow(def.max / def.min, n) : def.min + (def.max - def.min) * n;
    return clamp(def, x);
}

bool needsMapping(const ParamDef& def, const ParamDef& display)
{
    return def.min != display.min || def.max != display.max || def.logarithmic != display.logarithmic;
}

} // namespace vel
