// The STL reader against a plain copy of the same bytes (the floor) and
// assimp's import of the same STL from memory without post-processing.
// The model is the largest one in the asset bundle when the bundle is linked
// in, otherwise a synthetic sphere of about the same size.
#include "mesh/meshreader.h"
#include "visuals/awardtable.h"

#include <QByteArray>
#include <QFile>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

void appendVector(QByteArray &bytes, float x, float y, float z)
{
    const float v[3] = {x, y, z};
    bytes.append(reinterpret_cast<const char *>(v), sizeof v);
}

// A closed latitude-longitude sphere of 2 * 490 * 490 = 480,200 triangles.
QByteArray syntheticStl()
{
    const int rings = 490;
    const int segments = 490;
    const quint32 count = 2u * rings * segments;
    QByteArray bytes(80, '\0');
    bytes.append(reinterpret_cast<const char *>(&count), 4);
    bytes.reserve(int(84 + 50 * count));
    auto point = [&](int ring, int segment, float *p) {
        const double theta = M_PI * ring / rings;
        const double phi = 2 * M_PI * segment / segments;
        p[0] = float(50 * std::sin(theta) * std::cos(phi));
        p[1] = float(50 * std::sin(theta) * std::sin(phi));
        p[2] = float(50 * std::cos(theta));
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            float a[3], b[3], c[3], d[3];
            point(r, s, a);
            point(r + 1, s, b);
            point(r + 1, s + 1, c);
            point(r, s + 1, d);
            const float *triangles[2][3] = {{a, b, c}, {a, c, d}};
            for (const auto &t : triangles) {
                appendVector(bytes, (t[0][0] + t[1][0] + t[2][0]) / 150.0f,
                             (t[0][1] + t[1][1] + t[2][1]) / 150.0f,
                             (t[0][2] + t[1][2] + t[2][2]) / 150.0f);
                for (const float *corner : t)
                    appendVector(bytes, corner[0], corner[1], corner[2]);
                bytes.append(2, '\0');
            }
        }
    }
    return bytes;
}

// The largest bundled model, read once; the synthetic sphere without a bundle.
const QByteArray &modelBytes()
{
    static const QByteArray bytes = [] {
        QString largest;
        qint64 largestSize = 0;
        for (const AwardTable::Award &award : AwardTable::awards) {
            const QString path = QStringLiteral(":/model/%1.stl").arg(QLatin1String(award.model));
            const qint64 size = QFile(path).size();
            if (size > largestSize) {
                largest = path;
                largestSize = size;
            }
        }
        if (largest.isEmpty()) {
            fprintf(stderr, "model: synthetic sphere\n");
            return syntheticStl();
        }
        fprintf(stderr, "model: %s\n", qPrintable(largest));
        QFile file(largest);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    return bytes;
}

const uchar *modelData()
{
    return reinterpret_cast<const uchar *>(modelBytes().constData());
}

struct ClientArrays
{
    explicit ClientArrays(int triangles)
        : normals(new float[9 * size_t(triangles)])
        , positions(new float[9 * size_t(triangles)])
        , texCoords(new float[6 * size_t(triangles)])
        , indices(new quint32[3 * size_t(triangles)])
    {
    }
    std::unique_ptr<float[]> normals;
    std::unique_ptr<float[]> positions;
    std::unique_ptr<float[]> texCoords;
    std::unique_ptr<quint32[]> indices;
};

void read(const uchar *data, qint64 size, ClientArrays &arrays)
{
    const int triangles = MeshReader::stlTriangleCount(data, size);
    const MeshReader::Bounds bounds = MeshReader::stlBounds(data, triangles);
    MeshReader::stlNormals(data, triangles, arrays.normals.get());
    MeshReader::stlPositions(data, triangles, arrays.positions.get());
    MeshReader::stlTexCoords(data, triangles, bounds, arrays.texCoords.get());
    MeshReader::identityIndices(triangles, arrays.indices.get());
    benchmark::DoNotOptimize(arrays.texCoords.get());
    benchmark::ClobberMemory();
}

int modelTriangles()
{
    return MeshReader::stlTriangleCount(modelData(), modelBytes().size());
}

void setCounters(benchmark::State &state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * modelBytes().size());
    state.counters["triangles"] = modelTriangles();
}

// The floor: the same bytes copied into memory already touched.
void BM_Copy(benchmark::State &state)
{
    std::vector<char> target(size_t(modelBytes().size()));
    for (auto _ : state) {
        std::memcpy(target.data(), modelBytes().constData(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    setCounters(state);
}
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);

// Parse, bounding box, texture coordinates and indices into client arrays
// that stay from one iteration to the next.
void BM_Reader(benchmark::State &state)
{
    ClientArrays arrays(modelTriangles());
    for (auto _ : state)
        read(modelData(), modelBytes().size(), arrays);
    setCounters(state);
}
BENCHMARK(BM_Reader)->Unit(benchmark::kMillisecond);

// The same with fresh client arrays every time: touching new pages costs more
// than the parsing.
void BM_ReaderFreshArrays(benchmark::State &state)
{
    for (auto _ : state) {
        ClientArrays arrays(modelTriangles());
        read(modelData(), modelBytes().size(), arrays);
    }
    setCounters(state);
}
BENCHMARK(BM_ReaderFreshArrays)->Unit(benchmark::kMillisecond);

// What QvStl::loadStl does on the CPU: one fresh scratch array of 36 bytes per
// triangle that carries normals, texture coordinates, positions and indices
// in turn (each would go to GL between the steps).
void BM_ReaderOneScratch(benchmark::State &state)
{
    for (auto _ : state) {
        const int triangles = MeshReader::stlTriangleCount(modelData(), modelBytes().size());
        const MeshReader::Bounds bounds = MeshReader::stlBounds(modelData(), triangles);
        const std::unique_ptr<float[]> scratch(new float[9 * size_t(triangles)]);
        MeshReader::stlNormals(modelData(), triangles, scratch.get());
        benchmark::DoNotOptimize(scratch.get());
        MeshReader::stlTexCoords(modelData(), triangles, bounds, scratch.get());
        benchmark::DoNotOptimize(scratch.get());
        MeshReader::stlPositions(modelData(), triangles, scratch.get());
        benchmark::DoNotOptimize(scratch.get());
        MeshReader::identityIndices(triangles, scratch.get());
        benchmark::DoNotOptimize(scratch.get());
        benchmark::ClobberMemory();
    }
    setCounters(state);
}
BENCHMARK(BM_ReaderOneScratch)->Unit(benchmark::kMillisecond);

// The texture coordinates alone: one double-precision atan2 per corner.
void BM_TexCoords(benchmark::State &state)
{
    const int triangles = modelTriangles();
    const MeshReader::Bounds bounds = MeshReader::stlBounds(modelData(), triangles);
    std::vector<float> texCoords(6 * size_t(triangles));
    for (auto _ : state) {
        MeshReader::stlTexCoords(modelData(), triangles, bounds, texCoords.data());
        benchmark::DoNotOptimize(texCoords.data());
        benchmark::ClobberMemory();
    }
    setCounters(state);
}
BENCHMARK(BM_TexCoords)->Unit(benchmark::kMillisecond);

void BM_Assimp(benchmark::State &state)
{
    Assimp::Importer importer;
    for (auto _ : state) {
        const aiScene *scene = importer.ReadFileFromMemory(modelData(), size_t(modelBytes().size()),
                                                           0, "stl");
        if (!scene || scene->mNumMeshes == 0) {
            state.SkipWithError(importer.GetErrorString());
            break;
        }
        benchmark::DoNotOptimize(scene->mMeshes[0]->mVertices);
        importer.FreeScene();
    }
    setCounters(state);
}
BENCHMARK(BM_Assimp)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
