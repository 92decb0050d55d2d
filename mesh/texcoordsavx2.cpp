// Compiled with AVX2 and FMA enabled: it uses intrinsics only, and no inline
// function from a shared header, so no AVX2 code can stand in for the
// baseline build's copies.
#include "texcoordsavx2.h"

#include "meshreader.h"

#include <immintrin.h>
#include <sleef.h>

namespace MeshReader {

namespace {

// u and v of four corners. The float and double steps are the scalar path's
// own IEEE operations, lane by lane, with no fused multiply-add. SLEEF's atan2
// and glibc's are each within 1 ulp of the true value, so their quotients
// (here a product with the reciprocal) differ by a few parts in 2^52 at most: a quotient that rounds to the same
// float after being moved by 2^-40 of itself either way rounds to the scalar
// path's float too. Any other lane, and every zero, infinite or NaN input or
// result, takes the scalar arctangent.
void fourCorners(const float *x, const float *y, const float *z, const Bounds &bounds,
                 float *uv)
{
    const __m128 dx = _mm_sub_ps(_mm_loadu_ps(x), _mm_set1_ps(bounds.center.x));
    const __m128 dy = _mm_sub_ps(_mm_loadu_ps(y), _mm_set1_ps(bounds.center.y));
    const __m128 dzFloat = _mm_sub_ps(_mm_loadu_ps(z), _mm_set1_ps(bounds.center.z));
    const __m128 u = _mm_div_ps(_mm_sub_ps(dy, _mm_set1_ps(bounds.minimum.y)),
                                _mm_set1_ps(bounds.extent.y));
    const __m128 sum = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
    const __m256d r = _mm256_sqrt_pd(_mm256_cvtps_pd(sum));
    const __m256d dz = _mm256_cvtps_pd(dzFloat);
    // Multiplying by the reciprocal stays far inside the margin checked below.
    const __m256d q = _mm256_mul_pd(Sleef_atan2d4_u10avx2(dz, r), _mm256_set1_pd(1 / 3.1415926));

    __m128 v = _mm256_cvtpd_ps(q);
    const __m128 above = _mm256_cvtpd_ps(_mm256_mul_pd(q, _mm256_set1_pd(1.0 + 0x1p-40)));
    const __m128 below = _mm256_cvtpd_ps(_mm256_mul_pd(q, _mm256_set1_pd(1.0 - 0x1p-40)));
    const __m256d zero = _mm256_setzero_pd();
    // a - a is 0 exactly for finite a, NaN otherwise.
    const __m256d finite = _mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(dz, dz), zero, _CMP_EQ_OQ),
                                         _mm256_cmp_pd(_mm256_sub_pd(r, r), zero, _CMP_EQ_OQ));
    const __m256d nonZero = _mm256_cmp_pd(q, zero, _CMP_NEQ_OQ);
    const int inputsSafe = _mm256_movemask_pd(_mm256_and_pd(finite, nonZero));
    const int roundsSafe = _mm_movemask_ps(
            _mm_and_ps(_mm_cmp_ps(v, above, _CMP_EQ_OQ), _mm_cmp_ps(v, below, _CMP_EQ_OQ)));
    const int safe = inputsSafe & roundsSafe;
    if (safe != 0xf) {
        alignas(16) float lanes[4];
        alignas(32) double dzLanes[4];
        alignas(32) double rLanes[4];
        _mm_store_ps(lanes, v);
        _mm256_store_pd(dzLanes, dz);
        _mm256_store_pd(rLanes, r);
        for (int i = 0; i < 4; ++i) {
            if (!((safe >> i) & 1))
                lanes[i] = elevation(dzLanes[i], rLanes[i]);
        }
        v = _mm_load_ps(lanes);
    }
    _mm_storeu_ps(uv, _mm_unpacklo_ps(u, v));
    _mm_storeu_ps(uv + 4, _mm_unpackhi_ps(u, v));
}

} // namespace

void texCoordsAvx2(const float *x, const float *y, const float *z, int count, const Bounds &bounds,
                   float *uv)
{
    int k = 0;
    for (; k + 4 <= count; k += 4)
        fourCorners(x + k, y + k, z + k, bounds, uv + 2 * k);
    if (k == count)
        return;
    // The last one to three corners, padded to four lanes.
    float tail[3][4] = {};
    float tailUv[8];
    for (int i = 0; k + i < count; ++i) {
        tail[0][i] = x[k + i];
        tail[1][i] = y[k + i];
        tail[2][i] = z[k + i];
    }
    fourCorners(tail[0], tail[1], tail[2], bounds, tailUv);
    for (int i = 0; i < 2 * (count - k); ++i)
        uv[2 * k + i] = tailUv[i];
}

} // namespace MeshReader
