// Compiled with AVX2 and FMA enabled: it uses intrinsics only, and no inline
// function from a shared header, so no AVX2 code can stand in for the
// baseline build's copies.
#include "elevationavx2.h"

#include "meshreader.h"

#include <immintrin.h>
#include <sleef.h>

namespace MeshReader {

// SLEEF's atan2 and glibc's are each within 1 ulp of the true value, so their
// quotients differ by a few parts in 2^52 at most. A quotient that rounds to
// the same float after being moved by 2^-40 of itself either way therefore
// rounds to the same float as the scalar path; any other lane, and every
// zero, infinite or NaN input or result, goes through elevation().
void elevationsAvx2(const double *dz, const double *r, int count, float *v)
{
    const __m256d pi = _mm256_set1_pd(3.1415926);
    const __m256d up = _mm256_set1_pd(1.0 + 0x1p-40);
    const __m256d down = _mm256_set1_pd(1.0 - 0x1p-40);
    const __m256d zero = _mm256_setzero_pd();
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m256d z = _mm256_loadu_pd(dz + k);
        const __m256d x = _mm256_loadu_pd(r + k);
        const __m256d q = _mm256_div_pd(Sleef_atan2d4_u10avx2(z, x), pi);
        const __m128 stored = _mm256_cvtpd_ps(q);
        const __m128 above = _mm256_cvtpd_ps(_mm256_mul_pd(q, up));
        const __m128 below = _mm256_cvtpd_ps(_mm256_mul_pd(q, down));
        // x - x is 0 exactly for finite x, NaN otherwise.
        const __m256d finite = _mm256_and_pd(
                _mm256_cmp_pd(_mm256_sub_pd(z, z), zero, _CMP_EQ_OQ),
                _mm256_cmp_pd(_mm256_sub_pd(x, x), zero, _CMP_EQ_OQ));
        const __m256d nonZero = _mm256_cmp_pd(q, zero, _CMP_NEQ_OQ);
        const int inputsSafe = _mm256_movemask_pd(_mm256_and_pd(finite, nonZero));
        const int roundsSafe = _mm_movemask_ps(_mm_and_ps(_mm_cmp_ps(stored, above, _CMP_EQ_OQ),
                                                          _mm_cmp_ps(stored, below, _CMP_EQ_OQ)));
        const int safe = inputsSafe & roundsSafe;
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, stored);
        for (int i = 0; i < 4; ++i)
            v[2 * (k + i)] = (safe >> i) & 1 ? lanes[i] : elevation(dz[k + i], r[k + i]);
    }
    for (; k < count; ++k)
        v[2 * k] = elevation(dz[k], r[k]);
}

} // namespace MeshReader
