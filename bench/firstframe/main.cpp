// Time to first frame, observed from outside: starts a program and polls the
// X server's pixels until a region shows drawn content, then ends the program.
// Drawn content = at least `count` pixels whose brightest channel is 128 or
// more; every program measured clears to a dark background.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Scans the image's own bytes and stops at `count`: the probe shares the
// machine with the program it measures, so each poll must cost little.
int brightPixels(Display *display, Window root, int x, int y, int w, int h, int count)
{
    // Copies the pixels out of the server, so the region must lie inside the root window:
    // XGetImage otherwise raises BadMatch, and Xlib's default error handler ends the program on
    // it.
    XImage *image = XGetImage(display, root, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image)
        return 0;
    int bright = 0;
    // For this layout the loop joins bytes 0, 1 and 2 into the pixel itself, which spares a call
    // per pixel; other layouts go through XGetPixel.
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000
            && image->green_mask == 0xff00 && image->blue_mask == 0xff;
    // The limit is tested between rows only, so the result can pass `count`: with 1000 asked for,
    // one fully bright row of 1920 pixels returns 1920. Callers must compare with >=.
    for (int row = 0; row < h && bright < count; ++row) {
        const auto *line = reinterpret_cast<const unsigned char *>(image->data + row * image->bytes_per_line);
        for (int column = 0; column < w; ++column) {
            const unsigned long pixel = direct
                    ? (unsigned long)line[4 * column] | (unsigned long)line[4 * column + 1] << 8
                            | (unsigned long)line[4 * column + 2] << 16
                    : XGetPixel(image, column, row);
            if (((pixel >> 16) & 0xff) >= 128 || ((pixel >> 8) & 0xff) >= 128 || (pixel & 0xff) >= 128)
                ++bright;
        }
    }
    // Frees the pixel data along with the structure; the polling loop would otherwise leak one
    // image per turn.
    XDestroyImage(image);
    return bright;
}

int usage()
{
    std::fprintf(stderr, "usage: trophex_first_frame [--region x,y,w,h] [--count n] "
                         "[--timeout s] -- program [arguments]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    int x = 0, y = 0, w = 0, h = 0, count = 1000;
    double timeout = 60.0;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string option = argv[first];
        if (option == "--") {
            ++first;
            break;
        }
        // Options other than "--" take a value, so one standing last is a usage error.
        if (first + 1 >= argc)
            return usage();
        if (option == "--region")
            std::sscanf(argv[++first], "%d,%d,%d,%d", &x, &y, &w, &h);
        else if (option == "--count")
            count = std::atoi(argv[++first]);
        else if (option == "--timeout")
            timeout = std::atof(argv[++first]);
        else
            return usage();
    }
    if (first >= argc)
        return usage();

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "trophex_first_frame: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    // Without a usable --region the whole screen is polled.
    if (w <= 0 || h <= 0) {
        w = DisplayWidth(display, DefaultScreen(display));
        h = DisplayHeight(display, DefaultScreen(display));
    }
    // A region that already meets the count would time nothing. A count of 0, which atoi also
    // gives for text without a number, ends here too, as 0 bright pixels satisfy it.
    if (brightPixels(display, root, x, y, w, h, count) >= count) {
        std::fprintf(stderr, "trophex_first_frame: the region is bright before the start\n");
        return 2;
    }

    using Clock = std::chrono::steady_clock;
    // Taken before the fork, so that process creation and program loading are part of the result.
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // Returns only on failure. _exit then skips the exit handlers and stream buffers copied
        // from the parent.
        execvp(argv[first], argv + first);
        _exit(127);
    }
    // Stays negative on a timeout or an early exit of the child, which both end as "no frame".
    double seconds = -1.0;
    for (;;) {
        // Read before the grab, so the cost of the successful poll is not counted.
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (brightPixels(display, root, x, y, w, h, count) >= count) {
            seconds = elapsed;
            break;
        }
        if (elapsed > timeout || waitpid(child, nullptr, WNOHANG) == child)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (seconds < 0) {
        std::fprintf(stderr, "trophex_first_frame: no frame\n");
        return 1;
    }
    std::printf("%.3f\n", seconds);
    return 0;
}
