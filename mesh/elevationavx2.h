#ifndef ELEVATIONAVX2_H
#define ELEVATIONAVX2_H

namespace MeshReader {

// MeshReader::elevations on AVX2 with SLEEF's arctangent; call only where
// the processor has AVX2 and FMA.
void elevationsAvx2(const double *dz, const double *r, int count, float *v);

} // namespace MeshReader

#endif
