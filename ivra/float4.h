#pragma once
#include <cstdint>
#include <cstring>

// HOX_FLOAT4_PORTABLE forces the plain version, so that it can be tested on x86 as well.
#if (defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)) && !defined(HOX_FLOAT4_PORTABLE)
#include <emmintrin.h>
#define HOX_FLOAT4_SSE2 1
#endif

namespace hox {

// Four single-precision lanes. On x86-64 this is one SSE2 register; elsewhere four plain
// floats with the same per-lane arithmetic, so both give the same samples.
struct Float4 {
#ifdef HOX_FLOAT4_SSE2
    __m128 v;
#else
    float v[4];
#endif
};

#ifdef HOX_FLOAT4_SSE2

inline Float4 load4(const float* p) { return {_mm_loadu_ps(p)}; }
inline void store4(float* p, Float4 a) { _mm_storeu_ps(p, a.v); }
inline Float4 splat4(float x) { return {_mm_set1_ps(x)}; }
inline Float4 zero4() { return {_mm_setzero_ps()}; }
inline Float4 operator+(Float4 a, Float4 b) { return {_mm_add_ps(a.v, b.v)}; }
inline Float4 operator-(Float4 a, Float4 b) { return {_mm_sub_ps(a.v, b.v)}; }
inline Float4 operator*(Float4 a, Float4 b) { return {_mm_mul_ps(a.v, b.v)}; }
inline Float4 abs4(Float4 a) { return {_mm_and_ps(a.v, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)))}; }
// a > b ? a : b per lane; a NaN in a keeps b.
inline Float4 maxKeep4(Float4 a, Float4 b) { return {_mm_max_ps(a.v, b.v)}; }
// a < b ? a : b per lane; a NaN in a keeps b.
inline Float4 minKeep4(Float4 a, Float4 b) { return {_mm_min_ps(a.v, b.v)}; }
// All-ones lanes where the comparison holds.
inline Float4 less4(Float4 a, Float4 b) { return {_mm_cmplt_ps(a.v, b.v)}; }
inline Float4 equal4(Float4 a, Float4 b) { return {_mm_cmpeq_ps(a.v, b.v)}; }
inline Float4 notEqual4(Float4 a, Float4 b) { return {_mm_cmpneq_ps(a.v, b.v)}; }
inline Float4 and4(Float4 a, Float4 b) { return {_mm_and_ps(a.v, b.v)}; }
inline Float4 or4(Float4 a, Float4 b) { return {_mm_or_ps(a.v, b.v)}; }
// mask ? a : b per lane.
inline Float4 select4(Float4 mask, Float4 a, Float4 b)
{
    return {_mm_or_ps(_mm_and_ps(mask.v, a.v), _mm_andnot_ps(mask.v, b.v))};
}
// One bit per lane of a comparison result, lane 0 in bit 0.
inline int mask4(Float4 m) { return _mm_movemask_ps(m.v); }
// [a[i], a[j], b[k], b[l]]
template <int I, int J, int K, int L> inline Float4 shuffle4(Float4 a, Float4 b)
{
    return {_mm_shuffle_ps(a.v, b.v, _MM_SHUFFLE(L, K, J, I))};
}
// [a0, b0, a1, b1] and [a2, b2, a3, b3]
inline Float4 interleaveLow4(Float4 a, Float4 b) { return {_mm_unpacklo_ps(a.v, b.v)}; }
inline Float4 interleaveHigh4(Float4 a, Float4 b) { return {_mm_unpackhi_ps(a.v, b.v)}; }
// [a0, a1, b0, b1] and [a2, a3, b2, b3]
inline Float4 lowHalves4(Float4 a, Float4 b) { return {_mm_movelh_ps(a.v, b.v)}; }
inline Float4 highHalves4(Float4 a, Float4 b) { return {_mm_movehl_ps(b.v, a.v)}; }
inline float lane0(Float4 a) { return _mm_cvtss_f32(a.v); }
// Every lane of a has the bits of b's (zeros of either sign and NaNs told apart).
inline bool sameBits4(Float4 a, Float4 b)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_castps_si128(a.v), _mm_castps_si128(b.v))) == 0xffff;
}
// The first n (1..3) floats at p in the low lanes, the others 0; nothing beyond them is read.
inline Float4 loadFirst4(const float* p, int n)
{
    if (n == 1)
        return {_mm_load_ss(p)};
    double pair;
    std::memcpy(&pair, p, sizeof pair);
    const __m128 low = _mm_castpd_ps(_mm_set_sd(pair));
    return {n == 2 ? low : _mm_movelh_ps(low, _mm_load_ss(p + 2))};
}
// The low n (1..3) lanes to p; nothing beyond them is written.
inline void storeFirst4(float* p, Float4 a, int n)
{
    if (n == 1) {
        _mm_store_ss(p, a.v);
        return;
    }
    const double pair = _mm_cvtsd_f64(_mm_castps_pd(a.v));
    std::memcpy(p, &pair, sizeof pair);
    if (n == 3)
        _mm_store_ss(p + 2, _mm_movehl_ps(a.v, a.v));
}

#else

inline Float4 load4(const float* p)
{
    Float4 r;
    std::memcpy(r.v, p, sizeof r.v);
    return r;
}
inline void store4(float* p, Float4 a) { std::memcpy(p, a.v, sizeof a.v); }
inline Float4 splat4(float x) { return {{x, x, x, x}}; }
inline Float4 zero4() { return splat4(0.0f); }
inline Float4 operator+(Float4 a, Float4 b)
{
    return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}
inline Float4 operator-(Float4 a, Float4 b)
{
    return {{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}};
}
inline Float4 operator*(Float4 a, Float4 b)
{
    return {{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}};
}

namespace float4_detail {
inline uint32_t bits(float x)
{
    uint32_t u;
    std::memcpy(&u, &x, 4);
    return u;
}
inline float fromBits(uint32_t u)
{
    float x;
    std::memcpy(&x, &u, 4);
    return x;
}
inline float truth(bool b) { return fromBits(b ? 0xffffffffu : 0u); }
template <class F> inline Float4 lanewise(Float4 a, Float4 b, F f)
{
    return {{f(a.v[0], b.v[0]), f(a.v[1], b.v[1]), f(a.v[2], b.v[2]), f(a.v[3], b.v[3])}};
}
} // namespace float4_detail

inline Float4 abs4(Float4 a)
{
    using namespace float4_detail;
    return lanewise(a, a, [](float x, float) { return fromBits(bits(x) & 0x7fffffffu); });
}
inline Float4 maxKeep4(Float4 a, Float4 b)
{
    return float4_detail::lanewise(a, b, [](float x, float y) { return x > y ? x : y; });
}
inline Float4 minKeep4(Float4 a, Float4 b)
{
    return float4_detail::lanewise(a, b, [](float x, float y) { return x < y ? x : y; });
}
inline Float4 less4(Float4 a, Float4 b)
{
    return float4_detail::lanewise(a, b, [](float x, float y) { return float4_detail::truth(x < y); });
}
inline Float4 equal4(Float4 a, Float4 b)
{
    return float4_detail::lanewise(a, b, [](float x, float y) { return float4_detail::truth(x == y); });
}
inline Float4 notEqual4(Float4 a, Float4 b)
{
    return float4_detail::lanewise(a, b, [](float x, float y) { return float4_detail::truth(!(x == y)); });
}
inline Float4 and4(Float4 a, Float4 b)
{
    using namespace float4_detail;
    return lanewise(a, b, [](float x, float y) { return fromBits(bits(x) & bits(y)); });
}
inline Float4 or4(Float4 a, Float4 b)
{
    using namespace float4_detail;
    return lanewise(a, b, [](float x, float y) { return fromBits(bits(x) | bits(y)); });
}
inline Float4 select4(Float4 mask, Float4 a, Float4 b)
{
    Float4 r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = float4_detail::bits(mask.v[i]) ? a.v[i] : b.v[i];
    return r;
}
inline int mask4(Float4 m)
{
    int r = 0;
    for (int i = 0; i < 4; ++i)
        r |= (float4_detail::bits(m.v[i]) >> 31) << i;
    return r;
}
template <int I, int J, int K, int L> inline Float4 shuffle4(Float4 a, Float4 b)
{
    return {{a.v[I], a.v[J], b.v[K], b.v[L]}};
}
inline Float4 interleaveLow4(Float4 a, Float4 b) { return {{a.v[0], b.v[0], a.v[1], b.v[1]}}; }
inline Float4 interleaveHigh4(Float4 a, Float4 b) { return {{a.v[2], b.v[2], a.v[3], b.v[3]}}; }
inline Float4 lowHalves4(Float4 a, Float4 b) { return {{a.v[0], a.v[1], b.v[0], b.v[1]}}; }
inline Float4 highHalves4(Float4 a, Float4 b) { return {{a.v[2], a.v[3], b.v[2], b.v[3]}}; }
inline float lane0(Float4 a) { return a.v[0]; }
inline bool sameBits4(Float4 a, Float4 b) { return std::memcmp(a.v, b.v, sizeof a.v) == 0; }
inline Float4 loadFirst4(const float* p, int n)
{
    Float4 r = zero4();
    for (int i = 0; i < n; ++i)
        r.v[i] = p[i];
    return r;
}
inline void storeFirst4(float* p, Float4 a, int n)
{
    for (int i = 0; i < n; ++i)
        p[i] = a.v[i];
}

#endif

// Rows r0..r3 become columns: afterwards r0 holds the old lane 0 of each row, and so on.
inline void transpose4(Float4& r0, Float4& r1, Float4& r2, Float4& r3)
{
    const Float4 t0 = interleaveLow4(r0, r1);  // r0.0 r1.0 r0.1 r1.1
    const Float4 t1 = interleaveLow4(r2, r3);  // r2.0 r3.0 r2.1 r3.1
    const Float4 t2 = interleaveHigh4(r0, r1); // r0.2 r1.2 r0.3 r1.3
    const Float4 t3 = interleaveHigh4(r2, r3); // r2.2 r3.2 r2.3 r3.3
    r0 = lowHalves4(t0, t1);
    r1 = highHalves4(t0, t1);
    r2 = lowHalves4(t2, t3);
    r3 = highHalves4(t2, t3);
}

} // namespace hox
