#pragma once

// On Linux with glibc and transparent huge pages in "madvise" mode, restarts
// the program in place (same process id, same arguments) with glibc's heap
// asking for huge pages. Returns only when no restart is needed or possible.
void requestHugePageHeap(char *argv[]);
