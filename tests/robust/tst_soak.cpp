// Switches award and filter in the settings dialog many times and checks
// that neither memory nor GL objects pile up. TROPHEX_SOAK_CHANGES sets the
// number of changes (the sanitizer run uses 500).
#include "settingsfile.h"
#include "dialogs/qtsettings.h"
#include "view/qtlaurel.h"

#include <QtTest>

#include <QComboBox>
#include <QFile>
#include <QRandomGenerator>

#include <GL/gl.h>
#include <GL/glext.h>

#include <malloc.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#include <sanitizer/lsan_interface.h>
#define TROPHEX_LSAN 1
#endif
#endif

namespace {

// The file the dialog's preview reads and writes.
using TestSupport::settingsPath;

// Memory the program holds. Plain builds read the resident size after handing
// freed heap pages back. The address sanitizer keeps freed blocks in
// quarantine and records every new allocation stack for good, which grows the
// resident size by itself; there its own count of live heap bytes is read.
qint64 heldBytes()
{
#ifdef TROPHEX_LSAN
    __sanitizer_purge_allocator();
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
#endif
}

struct GlCounts
{
    int buffers = 0;
    int textures = 0;
    int programs = 0;
    int shaders = 0;
    bool operator==(const GlCounts &other) const
    {
        return buffers == other.buffers && textures == other.textures && programs == other.programs
            && shaders == other.shaders;
    }
};

QString describe(const GlCounts &counts)
{
    return QStringLiteral("buffers %1, textures %2, programs %3, shaders %4")
        .arg(counts.buffers).arg(counts.textures).arg(counts.programs).arg(counts.shaders);
}

char *toString(const GlCounts &counts)
{
    return QTest::toString(describe(counts));
}

// Live objects of the preview's context, found by asking for every name up
// to well past the highest one handed out so far.
GlCounts liveObjects(QtLaurel *view)
{
    view->makeCurrent();
    QOpenGLFunctions *gl = view->context()->functions();
    GLuint probe[2] = {0, 0};
    gl->glGenBuffers(1, &probe[0]);
    gl->glGenTextures(1, &probe[1]);
    const GLuint highest = std::max<GLuint>({probe[0], probe[1], 4096u}) + 4096u;
    gl->glDeleteBuffers(1, &probe[0]);
    gl->glDeleteTextures(1, &probe[1]);
    GlCounts counts;
    for (GLuint name = 1; name < highest; ++name) {
        counts.buffers += gl->glIsBuffer(name) ? 1 : 0;
        counts.textures += gl->glIsTexture(name) ? 1 : 0;
        counts.programs += gl->glIsProgram(name) ? 1 : 0;
        counts.shaders += gl->glIsShader(name) ? 1 : 0;
    }
    view->doneCurrent();
    return counts;
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void init() { QFile::remove(settingsPath()); }
    void cleanup() { QFile::remove(settingsPath()); }
    void awardAndFilterChanges();
};

void TestSoak::awardAndFilterChanges()
{
    const int changes = qMax(20, qEnvironmentVariableIntValue("TROPHEX_SOAK_CHANGES") > 0
                                     ? qEnvironmentVariableIntValue("TROPHEX_SOAK_CHANGES")
                                     : 110);
    // The first visits of each award and filter grow the driver's caches
    // and the allocator's pools; only what follows them must stay flat.
    const int warmUp = qMin(50, changes / 2);

    QtSettings dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *preview = dialog.findChild<QtLaurel *>();
    QVERIFY(preview);
    QComboBox *awards = nullptr;
    QComboBox *filters = nullptr;
    for (QComboBox *combo : dialog.findChildren<QComboBox *>())
        (combo->count() == 8 ? awards : filters) = combo;
    QVERIFY(awards && filters);
    QTRY_VERIFY(preview->context() && preview->frameTime() >= 0.0);

    QRandomGenerator random(7);
    const auto change = [&](int i) {
        // Every change is a real one, so each award step builds a new visual.
        if (i % 2 == 0)
            awards->setCurrentIndex((awards->currentIndex() + 1 + random.bounded(7)) % 8);
        else
            filters->setCurrentIndex((filters->currentIndex() + 1 + random.bounded(5)) % 6);
        // Draw now and then, so that frames run between the changes.
        if (i % 10 == 0)
            preview->grabFramebuffer();
        QCoreApplication::processEvents();
    };
    const auto showLaurel = [&] {
        // Compare like with like: the same award shown at both counts.
        awards->setCurrentIndex(awards->currentIndex() == 5 ? 0 : 5);
        if (awards->currentIndex() != 5)
            awards->setCurrentIndex(5);
        preview->grabFramebuffer();
        return liveObjects(preview);
    };

    for (int i = 0; i < warmUp; ++i)
        change(i);
    const GlCounts objectsBefore = showLaurel();
    const qint64 heldBefore = heldBytes();
    for (int i = warmUp; i < changes; ++i)
        change(i);
    const GlCounts objectsAfter = showLaurel();
    const qint64 heldAfter = heldBytes();

    qInfo("%d changes; memory held after %d: %.1f MB, after %d: %.1f MB; %s", changes, warmUp,
          heldBefore / 1048576.0, changes, heldAfter / 1048576.0, qPrintable(describe(objectsAfter)));
    QVERIFY(objectsAfter.buffers > 0 && objectsAfter.programs > 0);
    QCOMPARE(objectsAfter, objectsBefore);
    QVERIFY2(heldAfter - heldBefore < 8 * 1048576,
             qPrintable(QStringLiteral("memory held grew by %1 MB").arg((heldAfter - heldBefore) / 1048576.0)));
#ifdef TROPHEX_LSAN
    QCOMPARE(__lsan_do_recoverable_leak_check(), 0);
#endif
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
