// first_pixel_ms X Y W H COMMAND...: runs COMMAND and prints the milliseconds
// from its start until a pixel of the root window's rectangle (X, Y, W, H)
// is no longer black, as any X client would see it; then ends COMMAND
// (SIGTERM, SIGKILL after two seconds). Run on a server with a black root
// (Xvfb -br).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

bool anyLit(Display* display, int x, int y, int width, int height) {
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    bool lit = false;
    for (int row = 0; row < height && !lit; ++row) {
        for (int column = 0; column < width && !lit; ++column)
            lit = (XGetPixel(image, column, row) & 0xFFFFFF) != 0;
    }
    XDestroyImage(image);
    return lit;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: first_pixel_ms X Y W H COMMAND...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_pixel_ms: no display\n");
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[5], argv + 5);
        _exit(127);
    }
    const auto deadline = start + std::chrono::seconds(20);
    bool lit = false;
    while (!lit && std::chrono::steady_clock::now() < deadline) {
        lit = anyLit(display, x, y, width, height);
        if (!lit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    kill(child, SIGTERM);
    for (int waited = 0; waitpid(child, nullptr, WNOHANG) == 0; ++waited) {
        if (waited == 2000)
            kill(child, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    XCloseDisplay(display);
    if (!lit) {
        std::fprintf(stderr, "first_pixel_ms: nothing shown within 20 s\n");
        return 1;
    }
    std::printf("%.1f\n", static_cast<double>(elapsed.count()) / 1000);
    return 0;
}
