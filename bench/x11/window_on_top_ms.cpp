// window_on_top_ms ROUNDS: how long another client's window stays visible
// over a saver that covers the screen, as the screen shows it (the root
// window's pixels, which a compositor paints). Each round maps a white
// override-redirect window in the top left corner and samples a pixel of it
// until the saver's black is back (at most 2 seconds); then a window that
// raises itself every 10 ms for 2 seconds. Prints the longest and the mean
// time visible of the rounds, and the share of samples the raising window
// was visible in. It begins once some other client (the protected saver)
// holds the keyboard, with the corner black.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSize = 64;
constexpr int kSampleX = 20, kSampleY = 20;
constexpr auto kRoundLimit = std::chrono::seconds(2);

bool whiteShown(Display* display) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), kSampleX, kSampleY, 1, 1,
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    const bool white = (XGetPixel(image, 0, 0) & 0xFFFFFF) == 0xFFFFFF;
    XDestroyImage(image);
    return white;
}

Window whiteWindow(Display* display) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
    return XCreateWindow(display, DefaultRootWindow(display), 0, 0, kSize, kSize, 0, CopyFromParent,
                         InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                         &attributes);
}

bool keyboardHeldElsewhere(Display* display) {
    const bool free = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                    GrabModeAsync, CurrentTime) == GrabSuccess;
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    return !free;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds from the first sample that shows the window to the first
// after it that does not; 0 when none shows it.
double oneRound(Display* display) {
    const Window window = whiteWindow(display);
    XMapRaised(display, window);
    XSync(display, False);
    const auto mapped = Clock::now();
    std::optional<Clock::time_point> shown;
    double visible = 0;
    while (Clock::now() - mapped < kRoundLimit) {
        const bool white = whiteShown(display);
        if (white && !shown)
            shown = Clock::now();
        if (shown)
            visible = msSince(*shown);
        if (!white && shown)
            break;
        if (!white && !shown && Clock::now() - mapped > std::chrono::milliseconds(300))
            break;  // never shown
    }
    XDestroyWindow(display, window);
    XSync(display, False);
    return visible;
}

double raisingShare(Display* display) {
    const Window window = whiteWindow(display);
    XMapRaised(display, window);
    const auto start = Clock::now();
    auto lastRaise = start;
    int samples = 0, white = 0;
    while (Clock::now() - start < kRoundLimit) {
        if (Clock::now() - lastRaise > std::chrono::milliseconds(10)) {
            XRaiseWindow(display, window);
            lastRaise = Clock::now();
        }
        ++samples;
        white += whiteShown(display);
    }
    XDestroyWindow(display, window);
    XSync(display, False);
    return samples > 0 ? 100.0 * white / samples : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || rounds < 1) {
        std::fprintf(stderr, "usage: window_on_top_ms ROUNDS, with $DISPLAY\n");
        return 2;
    }
    const auto waitStart = Clock::now();
    while (!keyboardHeldElsewhere(display)) {
        if (Clock::now() - waitStart > std::chrono::seconds(30)) {
            std::fprintf(stderr, "window_on_top_ms: no saver holds the keyboard\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    double longest = 0, total = 0;
    for (int round = 0; round < rounds; ++round) {
        const double visible = oneRound(display);
        longest = std::max(longest, visible);
        total += visible;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::printf(
        "window mapped over the saver: visible %.1f ms at most, %.1f ms on average (%d "
        "rounds)\n",
        longest, total / rounds, rounds);
    std::printf("window raising itself every 10 ms: visible in %.1f%% of samples\n",
                raisingShare(display));
    XCloseDisplay(display);
    return 0;
}
