// The settings dialog's award switch (QtLaurel::setAward with the view's
// context current: mesh, normals, texture, program and GL upload) beside its
// floor: the STL reader alone on the same model and one GL upload of the
// 108 bytes per triangle that the mesh keeps on the GPU.
// Needs an X display with OpenGL (Xvfb and Mesa here).
#include "mesh/meshreader.h"
#include "view/qtlaurel.h"
#include "visuals/awardtable.h"

#include <QApplication>
#include <QFile>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

QtLaurel *g_view = nullptr;

const char *modelName(int award)
{
    return AwardTable::awards[std::size_t(award)].model;
}

QByteArray modelBytes(int award)
{
    QFile file(QStringLiteral(":/model/%1.stl").arg(QLatin1String(modelName(award))));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void finishGL()
{
    QOpenGLContext::currentContext()->functions()->glFinish();
}

void BM_SetAward(benchmark::State &state)
{
    const int award = int(state.range(0));
    g_view->makeCurrent();
    for (auto _ : state) {
        g_view->setAward(award);
        finishGL();
    }
    g_view->doneCurrent();
    state.SetLabel(modelName(award));
}

// Every array the reader fills, in one scratch array as the mesh does.
void BM_MeshReader(benchmark::State &state)
{
    const int award = int(state.range(0));
    QFile file(QStringLiteral(":/model/%1.stl").arg(QLatin1String(modelName(award))));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("model missing");
        return;
    }
    const uchar *data = file.map(0, file.size());
    const qint64 size = file.size();
    for (auto _ : state) {
        const int triangles = MeshReader::stlTriangleCount(data, size);
        const MeshReader::Bounds bounds = MeshReader::stlBounds(data, triangles);
        const std::unique_ptr<float[]> scratch(new float[9 * size_t(triangles)]);
        MeshReader::stlNormals(data, triangles, scratch.get());
        MeshReader::stlTexCoords(data, triangles, bounds, scratch.get());
        MeshReader::stlPositions(data, triangles, scratch.get());
        MeshReader::identityIndices(triangles, scratch.get());
        benchmark::DoNotOptimize(scratch.get());
    }
    state.SetLabel(modelName(award));
}

void BM_SingleUpload(benchmark::State &state)
{
    const int award = int(state.range(0));
    const QByteArray model = modelBytes(award);
    const int triangles = MeshReader::stlTriangleCount(
            reinterpret_cast<const uchar *>(model.constData()), model.size());
    const std::vector<char> bytes(size_t(108) * size_t(triangles > 0 ? triangles : 0), 1);
    g_view->makeCurrent();
    for (auto _ : state) {
        QOpenGLBuffer buffer(QOpenGLBuffer::VertexBuffer);
        buffer.setUsagePattern(QOpenGLBuffer::StaticDraw);
        buffer.create();
        buffer.bind();
        buffer.allocate(bytes.data(), int(bytes.size()));
        buffer.release();
        finishGL();
        buffer.destroy();
    }
    g_view->doneCurrent();
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
    state.SetLabel(modelName(award));
}

BENCHMARK(BM_SetAward)->DenseRange(0, int(AwardTable::awards.size()) - 1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_MeshReader)->DenseRange(0, int(AwardTable::awards.size()) - 1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SingleUpload)->DenseRange(0, int(AwardTable::awards.size()) - 1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QtLaurel view{QString()};
    view.resize(320, 240);
    view.show();
    // The first paint makes the context and runs the view's GL initialisation.
    while (!view.context() || !view.isValid())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    g_view = &view;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
