#ifndef TEXCOORDSAVX512_H
#define TEXCOORDSAVX512_H

namespace MeshReader {

struct Bounds;

// MeshReader::texCoords on AVX-512 with SLEEF's arctangent; call only where
// the processor has AVX-512F.
void texCoordsAvx512(const float *x, const float *y, const float *z, int count,
                     const Bounds &bounds, float *uv);

} // namespace MeshReader

#endif
