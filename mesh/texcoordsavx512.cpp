// Compiled with AVX-512F enabled: it uses intrinsics only, and no inline
// function from a shared header, so no AVX-512 code can stand in for the
// baseline build's copies. The reasoning is that of texcoordsavx2.cpp, on
// eight corners at a time.
#include "texcoordsavx512.h"

#include "meshreader.h"

// GCC 12's own AVX-512 intrinsics trip its -Wuninitialized (GCC bug 105593).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#include <sleef.h>

namespace MeshReader {

namespace {

void eightCorners(const float *x, const float *y, const float *z, const Bounds &bounds,
                  float *uv)
{
    const __m256 dx = _mm256_sub_ps(_mm256_loadu_ps(x), _mm256_set1_ps(bounds.center.x));
    const __m256 dy = _mm256_sub_ps(_mm256_loadu_ps(y), _mm256_set1_ps(bounds.center.y));
    const __m256 dzFloat = _mm256_sub_ps(_mm256_loadu_ps(z), _mm256_set1_ps(bounds.center.z));
    const __m256 u = _mm256_div_ps(_mm256_sub_ps(dy, _mm256_set1_ps(bounds.minimum.y)),
                                   _mm256_set1_ps(bounds.extent.y));
    const __m256 sum = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
    const __m512d r = _mm512_sqrt_pd(_mm512_cvtps_pd(sum));
    const __m512d dz = _mm512_cvtps_pd(dzFloat);
    const __m512d q = _mm512_mul_pd(Sleef_atan2d8_u10avx512f(dz, r), _mm512_set1_pd(1 / 3.1415926));

    __m256 v = _mm512_cvtpd_ps(q);
    const __m256 above = _mm512_cvtpd_ps(_mm512_mul_pd(q, _mm512_set1_pd(1.0 + 0x1p-40)));
    const __m256 below = _mm512_cvtpd_ps(_mm512_mul_pd(q, _mm512_set1_pd(1.0 - 0x1p-40)));
    const __m512d zero = _mm512_setzero_pd();
    const __mmask8 inputsSafe = _mm512_cmp_pd_mask(_mm512_sub_pd(dz, dz), zero, _CMP_EQ_OQ)
            & _mm512_cmp_pd_mask(_mm512_sub_pd(r, r), zero, _CMP_EQ_OQ)
            & _mm512_cmp_pd_mask(q, zero, _CMP_NEQ_OQ);
    const int roundsSafe = _mm256_movemask_ps(
            _mm256_and_ps(_mm256_cmp_ps(v, above, _CMP_EQ_OQ), _mm256_cmp_ps(v, below, _CMP_EQ_OQ)));
    const int safe = int(inputsSafe) & roundsSafe;
    if (safe != 0xff) {
        alignas(32) float lanes[8];
        alignas(64) double dzLanes[8];
        alignas(64) double rLanes[8];
        _mm256_store_ps(lanes, v);
        _mm512_store_pd(dzLanes, dz);
        _mm512_store_pd(rLanes, r);
        for (int i = 0; i < 8; ++i) {
            if (!((safe >> i) & 1))
                lanes[i] = elevation(dzLanes[i], rLanes[i]);
        }
        v = _mm256_load_ps(lanes);
    }
    // unpack interleaves within each 128-bit half; the permutes put the halves in order.
    const __m256 low = _mm256_unpacklo_ps(u, v);
    const __m256 high = _mm256_unpackhi_ps(u, v);
    _mm256_storeu_ps(uv, _mm256_permute2f128_ps(low, high, 0x20));
    _mm256_storeu_ps(uv + 8, _mm256_permute2f128_ps(low, high, 0x31));
}

} // namespace

void texCoordsAvx512(const float *x, const float *y, const float *z, int count,
                     const Bounds &bounds, float *uv)
{
    int k = 0;
    for (; k + 8 <= count; k += 8)
        eightCorners(x + k, y + k, z + k, bounds, uv + 2 * k);
    if (k == count)
        return;
    // The last one to seven corners, padded to eight lanes.
    float tail[3][8] = {};
    float tailUv[16];
    for (int i = 0; k + i < count; ++i) {
        tail[0][i] = x[k + i];
        tail[1][i] = y[k + i];
        tail[2][i] = z[k + i];
    }
    eightCorners(tail[0], tail[1], tail[2], bounds, tailUv);
    for (int i = 0; i < 2 * (count - k); ++i)
        uv[2 * k + i] = tailUv[i];
}

} // namespace MeshReader
