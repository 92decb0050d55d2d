// Frame cost of each colour filter on the largest award at 1280 x 720, drawn
// through the scene view, beside the same frame with a pass-through fragment
// program in place of the award's. Every figure includes the view's read-back
// of the picture, the same for all rows.
#include "view/qtlaurel.h"
#include "visuals/awardtable.h"
#include "visuals/qvvisual.h"

#include <QApplication>
#include <QFileInfo>
#include <QOpenGLShaderProgram>

#include <benchmark/benchmark.h>

namespace {

// Reads all four varyings, so that the vertex stage keeps every output and
// costs what it costs under the awards' programs.
const char *const passThrough = "varying vec3 N;\n"
                                "varying vec3 v;\n"
                                "varying vec2 vTexture;\n"
                                "varying vec3 vVertex;\n"
                                "void main(void)\n"
                                "{\n"
                                "    gl_FragColor = vec4(0.5 * N + 0.5 + 1.0e-6 * (v + vVertex), vTexture.x);\n"
                                "}\n";

qint64 modelSize(const AwardTable::Award &award)
{
    return QFileInfo(QStringLiteral(":/model/%1.stl").arg(QLatin1String(award.model))).size();
}

// The award with the most triangles: binary STL files differ only in their count.
int largestAward()
{
    int largest = 0;
    for (const AwardTable::Award &award : AwardTable::awards)
        if (modelSize(award) > modelSize(AwardTable::awards[std::size_t(largest)]))
            largest = award.index;
    return largest;
}

void frames(benchmark::State &state, QtLaurel &view, int filter)
{
    view.setFilter(filter);
    view.grabFrame(0.0); // the first frame compiles the program's code
    double time = 0.0;
    for (auto _ : state)
        view.grabFrame(time += 25.0);
}

// The visual's own program relinked with the pass-through fragment stage.
void passThroughFrames(benchmark::State &state, QtLaurel &view)
{
    view.makeCurrent();
    QOpenGLShaderProgram *program = view.visual()->program();
    program->removeAllShaders();
    const bool linked = program->addShaderFromSourceFile(QOpenGLShader::Vertex, QStringLiteral(":/shader/vertex.glsl"))
        && program->addShaderFromSourceCode(QOpenGLShader::Fragment, passThrough) && program->link();
    view.doneCurrent();
    if (!linked) {
        state.SkipWithError("pass-through program does not link");
        return;
    }
    frames(state, view, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // --award=<name or index> measures that award instead of the largest model.
    int award = largestAward();
    for (const QString &argument : app.arguments())
        if (argument.startsWith(QLatin1String("--award=")))
            award = std::max(0, AwardTable::indexOf(AwardTable::awards, argument.mid(8)));
    QtLaurel view{QString()};
    view.setAward(award);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1280, 720);
    view.show();
    if (view.grabFrame(0.0).isNull())
        return 1;
    benchmark::AddCustomContext("award", AwardTable::awards[std::size_t(award)].key);

    for (const AwardTable::Row &filter : AwardTable::filters)
        benchmark::RegisterBenchmark(QStringLiteral("%1 %2").arg(filter.index).arg(QLatin1String(filter.label))
                                         .toStdString().c_str(),
                                     frames, std::ref(view), filter.index)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    // Last, as it replaces the award's program for good.
    benchmark::RegisterBenchmark("pass-through", passThroughFrames, std::ref(view))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
