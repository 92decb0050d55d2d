#ifndef TEXCOORDSAVX2_H
#define TEXCOORDSAVX2_H

namespace MeshReader {

struct Bounds;

// MeshReader::texCoords on AVX2 with SLEEF's arctangent; call only where the
// processor has AVX2 and FMA.
void texCoordsAvx2(const float *x, const float *y, const float *z, int count, const Bounds &bounds,
                   float *uv);

} // namespace MeshReader

#endif
