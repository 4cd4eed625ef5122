#include "ivra/peak_cells.h"

#include "ivra/float4.h"

namespace hox {

float blockPeak(const float* samples, uint32_t count)
{
    // maxKeep4(a, b) keeps b when a is NaN, and the running maximum is never NaN.
    Float4 m = zero4();
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4)
        m = maxKeep4(abs4(load4(samples + i)), m);
    m = maxKeep4(m, shuffle4<2, 3, 2, 3>(m, m));
    m = maxKeep4(m, shuffle4<1, 1, 1, 1>(m, m));
    float peak = lane0(m);
    for (; i < count; ++i) {
        const float a = lane0(abs4(splat4(samples[i])));
        peak = a > peak ? a : peak;
    }
    return peak;
}

} // namespace hox
