#include "awardscene.h"

#include "visuals/qvvisualchampion.h"
#include "visuals/qvvisualemmy.h"
#include "visuals/qvvisualglobe.h"
#include "visuals/qvvisualgrammy.h"
#include "visuals/qvvisuallaurel.h"
#include "visuals/qvvisualmtv.h"
#include "visuals/qvvisualskull.h"
#include "visuals/qvvisualworld.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Opens the award classes' parameters to the tests.
template<class Award>
class Inspected : public Award
{
public:
    explicit Inspected(QtLaurel *view) : Award(view) {}
    double tilt() const { return this->m_tilt; }
    void setMaterialIndex(int index) { this->m_materialIndex = index; }
    void setShaderFiles(const QString &fragment, const QString &log)
    {
        this->m_fragmentShaderFile = fragment;
        this->m_logFile = log;
    }
};

struct Created
{
    std::unique_ptr<QvVisual> visual;
    double tilt;
};

Created create(int award, QtLaurel *view)
{
    const auto make = [view](auto *tag) {
        using Award = std::remove_pointer_t<decltype(tag)>;
        auto visual = std::make_unique<Inspected<Award>>(view);
        const double tilt = visual->tilt();
        return Created{std::move(visual), tilt};
    };
    switch (award) {
    case 0: return make(static_cast<QvVisualChampion *>(nullptr));
    case 1: return make(static_cast<QvVisualEmmy *>(nullptr));
    case 2: return make(static_cast<QvVisualGlobe *>(nullptr));
    case 3: return make(static_cast<QvVisualGrammy *>(nullptr));
    case 4: return make(static_cast<QvVisualMtv *>(nullptr));
    case 5: return make(static_cast<QvVisualLaurel *>(nullptr));
    case 6: return make(static_cast<QvVisualSkull *>(nullptr));
    default: return make(static_cast<QvVisualWorld *>(nullptr));
    }
}

const QRgb background = qRgba(0, 0, 0, 0);

QRect drawnRect(const QImage &image)
{
    QRect rect;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                rect |= QRect(x, y, 1, 1);
    return rect;
}

} // namespace

class TestVisuals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void framing_data();
    void framing();
    void skullIgnoresMaterialIndex();
    void failedBuild_data();
    void failedBuild();

private:
    static constexpr int width = 320;
    static constexpr int height = 240;
    std::unique_ptr<AwardScene> m_scene;
};

void TestVisuals::initTestCase()
{
    m_scene = std::make_unique<AwardScene>(width, height);
    QVERIFY(m_scene->isValid());
}

void TestVisuals::cleanupTestCase()
{
    m_scene.reset();
}

void TestVisuals::framing_data()
{
    QTest::addColumn<int>("award");
    const char *names[] = {"champion", "emmy", "globe", "grammy", "mtv", "laurel", "skull", "world"};
    for (int award = 0; award < 8; ++award)
        QTest::newRow(names[award]) << award;
}

// At frame time 0 every award stands unspun in the middle of the view, about
// half the view's height tall, with its own texture unit usage.
void TestVisuals::framing()
{
    QFETCH(int, award);
    Created created = create(award, &m_scene->view());
    QvVisual &visual = *created.visual;
    visual.initialize();
    QVERIFY(visual.program()->isLinked());
    QCOMPARE(visual.program()->uniformLocation("uCubeMap") >= 0, award != 6);
    QCOMPARE(created.tilt, award == 0 ? 0.0 : -90.0);

    // A stand-in texture on unit 1 shows whether the visual bound and released its own.
    QOpenGLTexture sentinel(QOpenGLTexture::Target2D);
    sentinel.create();
    sentinel.bind(1);
    const QImage image = m_scene->render(visual, 0);
    GLint boundOnUnit1 = 0;
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundOnUnit1);
    glActiveTexture(GL_TEXTURE0);
    if (award == 0) {
        QCOMPARE(m_scene->activeUnitAfterDraw(), GLint(GL_TEXTURE0));
        QCOMPARE(GLuint(boundOnUnit1), sentinel.textureId());
    } else {
        QCOMPARE(m_scene->activeUnitAfterDraw(), GLint(GL_TEXTURE1));
        QCOMPARE(boundOnUnit1, 0);
    }

    QCOMPARE(image.size(), QSize(width, height));
    const QRect drawn = drawnRect(image);
    QVERIFY2(QRect(1, 1, width - 2, height - 2).contains(drawn), "the award leaves the view");
    QVERIFY2(drawn.height() > height / 3 && drawn.height() < height * 3 / 4, qPrintable(QString::number(drawn.height())));
    QVERIFY2(qAbs(drawn.center().x() - width / 2) < width / 8, qPrintable(QString::number(drawn.center().x())));
    QVERIFY2(qAbs(drawn.center().y() - height / 2) < height / 6, qPrintable(QString::number(drawn.center().y())));
}

void TestVisuals::skullIgnoresMaterialIndex()
{
    Inspected<QvVisualSkull> plain(&m_scene->view());
    plain.initialize();
    Inspected<QvVisualSkull> golden(&m_scene->view());
    golden.setMaterialIndex(6);
    golden.initialize();
    QCOMPARE(m_scene->render(golden, 0), m_scene->render(plain, 0));
}

void TestVisuals::failedBuild_data()
{
    QTest::addColumn<bool>("broken");
    QTest::addColumn<bool>("oldLog");
    QTest::newRow("broken, no earlier log") << true << false;
    QTest::newRow("broken, earlier log truncated") << true << true;
    QTest::newRow("working, earlier log kept") << false << true;
}

void TestVisuals::failedBuild()
{
    QFETCH(bool, broken);
    QFETCH(bool, oldLog);
    const QTemporaryDir dir;
    const QString logName = dir.filePath(QStringLiteral("VisualLaurel.log"));
    const QByteArray oldText(4096, 'x');
    if (oldLog) {
        QFile file(logName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(oldText);
    }
    QString fragment = QStringLiteral(":/shader/fragmentlaurel.glsl");
    if (broken) {
        fragment = dir.filePath(QStringLiteral("broken.glsl"));
        QFile file(fragment);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("void main(void)\r\n{\r\n    gl_FragColor = undeclaredColour;\r\n}\r\n");
    }
    Inspected<QvVisualLaurel> visual(&m_scene->view());
    visual.setShaderFiles(fragment, logName);
    visual.initialize();
    QCOMPARE(visual.program()->isLinked(), !broken);

    QFile log(logName);
    QCOMPARE(log.exists(), broken || oldLog);
    if (log.exists()) {
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        if (broken) {
            QVERIFY2(text.contains("undeclaredColour"), text);
            QCOMPARE(QString::fromUtf8(text), visual.program()->log());
        } else {
            QCOMPARE(text, oldText);
        }
    }
    // Frames go on with whatever the program could still do.
    QCOMPARE(m_scene->render(visual, 0).size(), QSize(width, height));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestVisuals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_visuals.moc"
