/*
 * Checks that painting a frame allocates no memory, opens no file and rebuilds no shader, for each
 * award in the table. The program replaces the allocation and open functions with versions that do
 * the same work and, while counting is on, add to counters of the calling thread. FrameCounter
 * turns counting on just around paintGL() and sums the counters over several frames. The first
 * test proves that the hooks notice known events, without which a count of zero would mean little.
 */
#include "view/qtlaurel.h"
#include "visuals/awardtable.h"
#include "visuals/qvvisual.h"

#include <QtTest>

#include <QOpenGLShader>
#include <QOpenGLShaderProgram>

#include <cstdarg>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <fcntl.h>
#include <link.h>
#include <new>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" {
// The entry points of glibc's own allocator. The hooks below must call these, since calling
// malloc() from malloc() would recurse without end.
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
}

// Allocations and file openings of this thread are counted while
// `t_counting` is set, when the caller is this program's code or Qt's: the
// driver (Mesa's software renderer, LLVM) has its own allocation policy.
namespace {
// Thread-local, so work done on other threads neither counts nor needs locking.
thread_local bool t_counting = false;
thread_local long t_allocations = 0;
thread_local long t_opens = 0;

struct CodeRange
{
    uintptr_t begin;
    uintptr_t end;
};
// Executable address ranges of the program and the Qt libraries. Entries past 32 are dropped.
CodeRange g_ownCode[32];
int g_ownCodeCount = 0;

// Called by dl_iterate_phdr once per loaded object; returning 0 continues the walk. The main
// program is the one with an empty name, Qt is recognised by its library name.
int noteCodeRanges(dl_phdr_info *info, size_t, void *)
{
    const bool executable = info->dlpi_name[0] == '\0';
    if (!executable && !std::strstr(info->dlpi_name, "libQt5"))
        return 0;
    for (int i = 0; i < info->dlpi_phnum && g_ownCodeCount < 32; ++i) {
        const ElfW(Phdr) &header = info->dlpi_phdr[i];
        if (header.p_type == PT_LOAD && (header.p_flags & PF_X)) {
            // Segment addresses are relative to where the object was loaded, so the load address
            // is added. The end is exclusive.
            const uintptr_t begin = info->dlpi_addr + header.p_vaddr;
            g_ownCode[g_ownCodeCount++] = {begin, begin + header.p_memsz};
        }
    }
    return 0;
}

bool ownCaller(const void *address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    for (int i = 0; i < g_ownCodeCount; ++i) {
        if (at >= g_ownCode[i].begin && at < g_ownCode[i].end)
            return true;
    }
    return false;
}

// Resets both counters, so a caller that wants a total has to add them up before the next call.
void startCounting()
{
    // The ranges are gathered on the first call and kept. This happens before counting is switched
    // on, so the walk itself leaves no trace.
    if (g_ownCodeCount == 0)
        dl_iterate_phdr(noteCodeRanges, nullptr);
    t_allocations = 0;
    t_opens = 0;
    t_counting = true;
}

// `caller` must be the return address taken in the hook itself; taken here, it would point into
// the hook, which is always this program's code.
void noteAllocation(const void *caller)
{
    if (t_counting && ownCaller(caller))
        ++t_allocations;
}

// Takes no caller, so an opening on a counting thread counts whoever asked for it. It is noted
// before the attempt, so failed ones count too.
void noteOpen()
{
    if (t_counting)
        ++t_opens;
}

int openAt(int directory, const char *path, int flags, va_list arguments)
{
    noteOpen();
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE))
        mode = mode_t(va_arg(arguments, int));
    // Goes straight to the kernel, as the library's open functions are the ones replaced here.
    // syscall() returns -1 and sets errno on failure, just as they do.
    return int(syscall(SYS_openat, directory, path, flags, mode));
}
} // namespace

// Replaced along with malloc because the standard library's version calls malloc from its own
// code, which is not in the table, so a `new` in Qt would go unnoticed.
void *operator new(size_t size)
{
    noteAllocation(__builtin_return_address(0));
    // Not malloc(): its hook would see this function as the caller, counting our allocations twice
    // and the driver's as ours.
    if (void *pointer = __libc_malloc(size))
        return pointer;
    throw std::bad_alloc();
}

void *operator new[](size_t size)
{
    noteAllocation(__builtin_return_address(0));
    if (void *pointer = __libc_malloc(size))
        return pointer;
    throw std::bad_alloc();
}

// The memory came from glibc's allocator, so its free() takes it back. Releasing is not counted.
void operator delete(void *pointer) noexcept
{
    std::free(pointer);
}

void operator delete[](void *pointer) noexcept
{
    std::free(pointer);
}

void operator delete(void *pointer, size_t) noexcept
{
    std::free(pointer);
}

void operator delete[](void *pointer, size_t) noexcept
{
    std::free(pointer);
}

extern "C" {

void *malloc(size_t size)
{
    noteAllocation(__builtin_return_address(0));
    return __libc_malloc(size);
}

void *calloc(size_t count, size_t size)
{
    noteAllocation(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

// Counts as one allocation per call, whether the block moves, grows or shrinks.
void *realloc(void *pointer, size_t size)
{
    noteAllocation(__builtin_return_address(0));
    return __libc_realloc(pointer, size);
}

void *memalign(size_t alignment, size_t size)
{
    noteAllocation(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

int posix_memalign(void **pointer, size_t alignment, size_t size)
{
    noteAllocation(__builtin_return_address(0));
    *pointer = __libc_memalign(alignment, size);
    // Reports failure through the return value, as the POSIX function does, and not by a null
    // result.
    return *pointer ? 0 : ENOMEM;
}

void *aligned_alloc(size_t alignment, size_t size)
{
    noteAllocation(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

// Defines a variadic open function. Variable arguments cannot be passed on directly, so they go to
// openAt() as a va_list. Without a directory argument, AT_FDCWD makes relative paths start from
// the working directory.
#define TROPHEX_OPEN_AT(name)                                           \
    int name(int directory, const char *path, int flags, ...)          \
    {                                                                   \
        va_list arguments;                                              \
        va_start(arguments, flags);                                     \
        const int result = openAt(directory, path, flags, arguments);   \
        va_end(arguments);                                              \
        return result;                                                  \
    }
#define TROPHEX_OPEN(name)                                              \
    int name(const char *path, int flags, ...)                          \
    {                                                                   \
        va_list arguments;                                              \
        va_start(arguments, flags);                                     \
        const int result = openAt(AT_FDCWD, path, flags, arguments);    \
        va_end(arguments);                                              \
        return result;                                                  \
    }
// The names with and without 64 are both needed, since a library calls one or the other depending
// on how it was built.
TROPHEX_OPEN_AT(openat)
TROPHEX_OPEN_AT(openat64)
TROPHEX_OPEN(open)
TROPHEX_OPEN(open64)
}

namespace {

// Reaches the view's paintGL, so that only the frame itself is counted and
// not the widget's compositing around it.
class FrameCounter : public QtLaurel
{
public:
    struct Tally
    {
        long allocations = 0;
        long opens = 0;
    };

    using QtLaurel::QtLaurel;

    // Paints directly, without the event loop, so the context has to be made current here and
    // released afterwards. Returns the totals over the given number of frames.
    Tally paintFrames(int frames)
    {
        Tally tally;
        makeCurrent();
        for (int frame = 0; frame < frames; ++frame) {
            // Cycles through filters 0 to 5, so 12 frames paint each of them twice. It comes
            // before counting starts, so the cost of switching is left out.
            setFilter(frame % 6);
            startCounting();
            paintGL();
            // Stops right after the frame, before the totals are added up.
            t_counting = false;
            tally.allocations += t_allocations;
            tally.opens += t_opens;
        }
        // Waits until the drawing is really done, so that no work is pending when the context is
        // released.
        glFinish();
        doneCurrent();
        return tally;
    }
};

} // namespace

class TestPerFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void countersSeeAllocationsAndOpens();
    void framesAllocateOpenAndBuildNothing_data();
    void framesAllocateOpenAndBuildNothing();

private:
    // One view for every award: its start-up costs seconds on a software renderer.
    std::unique_ptr<FrameCounter> m_view;
};

void TestPerFrame::initTestCase()
{
    // No settings file: the award is chosen per case.
    m_view = std::make_unique<FrameCounter>(QString());
    m_view->resize(160, 120);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // The visual may appear some time after the window is exposed, so this keeps processing events
    // until it does or the wait times out.
    QTRY_VERIFY(m_view->visual());
}

void TestPerFrame::cleanupTestCase()
{
    // Destroys the view while the application object still exists.
    m_view.reset();
}

// The hooks must see what they are meant to catch, or a silent zero proves nothing.
void TestPerFrame::countersSeeAllocationsAndOpens()
{
    startCounting();
    const auto bytes = std::make_unique<QByteArray>(64, 'x');
    QFile file(QCoreApplication::applicationFilePath());
    const bool opened = file.open(QIODevice::ReadOnly);
    // Stops before the checks, so that Qt Test's own work cannot blur the counts.
    t_counting = false;
    QVERIFY(opened);
    // At least the QByteArray object, through operator new, and its 64 characters, allocated
    // inside Qt. Opening the file may add more, hence no exact number.
    QVERIFY(t_allocations >= 2);
    QCOMPARE(t_opens, 1L);
}

void TestPerFrame::framesAllocateOpenAndBuildNothing_data()
{
    QTest::addColumn<int>("award");
    for (const AwardTable::Award &award : AwardTable::awards)
        QTest::newRow(award.label) << award.index;
}

void TestPerFrame::framesAllocateOpenAndBuildNothing()
{
    QFETCH(int, award);
    FrameCounter &view = *m_view;
    view.setAward(award);
    // Remembered before painting, together with the program, its id and its number of shaders, to
    // compare afterwards.
    const QvVisual *visual = view.visual();
    QVERIFY(visual);
    const QOpenGLShaderProgram *program = visual->program();
    QVERIFY(program->isLinked());
    const GLuint programId = program->programId();
    const int shaders = program->findChildren<QOpenGLShader *>().size();

    // Warm-up: the driver may build state on the first draws of a program.
    // Each frame of a million-corner mesh costs a tenth of a second or more
    // on a software renderer, hence a dozen frames per award.
    view.paintFrames(2);
    const FrameCounter::Tally tally = view.paintFrames(12);

    QCOMPARE(tally.allocations, 0L);
    QCOMPARE(tally.opens, 0L);
    // An unchanged visual, program, id and shader count together show that painting did not
    // rebuild the shaders. The counters alone would miss work done inside the driver.
    QCOMPARE(view.visual(), visual);
    QCOMPARE(visual->program(), program);
    QCOMPARE(program->programId(), programId);
    QCOMPARE(program->findChildren<QOpenGLShader *>().size(), shaders);
}

QTEST_MAIN(TestPerFrame)

#include "tst_perframe.moc"
