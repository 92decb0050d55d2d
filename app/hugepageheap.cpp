#include "hugepageheap.h"

#include <cstdlib> // defines __GLIBC__ where glibc is the C library

#if defined(__linux__) && defined(__GLIBC__)

#include <gnu/libc-version.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

bool hugePagesOnlyWhenAdvised()
{
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    return std::getline(mode, line) && line.find("[madvise]") != std::string::npos;
}

bool tunableKnown()
{
    int major = 0;
    int minor = 0;
    return std::sscanf(gnu_get_libc_version(), "%d.%d", &major, &minor) == 2
        && (major > 2 || (major == 2 && minor >= 35));
}

} // namespace

// A software renderer touches a few hundred megabytes of fresh heap before the
// first frame; with 4 KiB pages that is one page fault each, about a third of
// the start-up time on a virtual machine. glibc reads its tunables only at
// start, hence the restart; a user's own choice of the tunable is kept.
void requestHugePageHeap(char *argv[])
{
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    if ((tunables && std::strstr(tunables, "glibc.malloc.hugetlb")) || !tunableKnown()
        || !hugePagesOnlyWhenAdvised())
        return;

    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return;
    self[length] = '\0';

    // Copied, since setenv may replace the string getenv pointed to.
    const bool hadTunables = tunables != nullptr;
    const std::string previous = hadTunables ? tunables : "";
    const std::string value = (previous.empty() ? previous : previous + ':') + "glibc.malloc.hugetlb=1";
    if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0)
        return;
    execv(self, argv);
    // The restart failed: run on with the ordinary heap.
    if (hadTunables)
        setenv("GLIBC_TUNABLES", previous.c_str(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
}

#else

void requestHugePageHeap(char *[]) {}

#endif
