// Frame cost of each colour filter on the largest award at 1280 x 720,
// beside the same frame drawn with a pass-through fragment program.
#include "tests/visuals/awardscene.h"
#include "visuals/awardvisuals.h"

#include <QFileInfo>

#include <QApplication>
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

const char *const models[] = {"champion", "emmy", "globe", "grammy", "mtv", "laurel", "skull", "world"};

// The award with the most triangles: binary STL files differ only in their count.
int largestAward()
{
    int largest = 0;
    for (int award = 1; award < 8; ++award)
        if (QFileInfo(QStringLiteral(":/model/%1.stl").arg(QLatin1String(models[award]))).size()
            > QFileInfo(QStringLiteral(":/model/%1.stl").arg(QLatin1String(models[largest]))).size())
            largest = award;
    return largest;
}

void frames(benchmark::State &state, AwardScene &scene, QvVisual &visual, int filter,
            QOpenGLShaderProgram *program)
{
    scene.drawFrame(visual, filter, program); // the first frame compiles the program's code
    for (auto _ : state)
        scene.drawFrame(visual, filter, program);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // --award=N measures award N instead of the largest model.
    const QStringList arguments = app.arguments();
    AwardScene scene(1280, 720);
    if (!scene.isValid())
        return 1;
    int award = largestAward();
    for (const QString &argument : arguments)
        if (argument.startsWith(QLatin1String("--award=")))
            award = qBound(0, argument.mid(8).toInt(), 7);
    const std::unique_ptr<QvVisual> owner = createAwardVisual(award, &scene.view());
    QvVisual &visual = *owner;
    visual.initialize();
    benchmark::AddCustomContext("award", models[award]);
    QOpenGLShaderProgram plain;
    if (!plain.addShaderFromSourceFile(QOpenGLShader::Vertex, QStringLiteral(":/shader/vertex.glsl"))
        || !plain.addShaderFromSourceCode(QOpenGLShader::Fragment, passThrough) || !plain.link())
        return 1;

    benchmark::RegisterBenchmark("pass-through", frames, std::ref(scene), std::ref(visual), 0, &plain)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    const char *names[] = {"0 No filter", "1 High dynamic range", "2 Half&half",
                           "3 Make it fun!", "4 Make it vortex", "5 Make it fire"};
    for (int filter = 0; filter < 6; ++filter)
        benchmark::RegisterBenchmark(names[filter], frames, std::ref(scene), std::ref(visual), filter, nullptr)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
