// Another client on an X display, for checks of who holds the input. Xlib
// stays inside its source: its macros clash with GoogleTest's names.
#pragma once

#include <string>

struct _XDisplay;

namespace e2e {

class XClient {
  public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return display_ != nullptr; }
    // Whether a grab of the whole screen's keyboard (pointer) succeeds; one
    // that does is let go of at once.
    bool canGrabKeyboard();
    bool canGrabPointer();
    // Takes the keyboard and keeps it until released.
    bool holdKeyboard();
    void releaseKeyboard();
    bool holdPointer();
    // Maps a window of its own over the whole screen; whether that window is
    // still the top one of the screen's windows.
    void coverScreen();
    bool coverIsOnTop();
    // Maps a window of its own at that place, white, and returns its id;
    // gives it the X focus; destroys it.
    unsigned long showWindow(int x, int y, int width, int height);
    void focusOwnWindow();
    void destroyOwnWindow();
    // How many key presses its window has been sent so far.
    int keysReceived();
    // The top one of the screen's mapped windows, if any (an override-redirect
    // saver's own); of a window that holds mapped windows (a compositor's
    // overlay), its top one.
    unsigned long topWindow();
    // Whether that window is mapped, on top and covers the whole screen.
    bool coversScreen(unsigned long window);
    // What another program may do to a window that is not its own.
    enum class Disturbance { Move, Resize, Unmap, Destroy };
    void disturb(unsigned long window, Disturbance what);
    // Suspends the screen saver through its X extension, as video players
    // do, until resumed or disconnected.
    void suspendScreenSaver(bool suspend);
    // Whether some client owns the selection of that name.
    bool selectionOwned(const std::string& selection);

  private:
    _XDisplay* display_;
    unsigned long cover_ = 0;
    unsigned long own_ = 0;
    int keys_ = 0;
};

}  // namespace e2e
