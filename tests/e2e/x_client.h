// Another client on an X display, for checks of who holds the input. Xlib
// stays inside its source: its macros clash with GoogleTest's names.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

// A window as the X server has it: its place on the root window.
struct XWindowPlace {
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string name;  // WM_NAME; empty for none
};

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
    // Paints the root window (the desktop) in that 0xRRGGBB colour; how
    // many pixels of the screen show that colour.
    void paintDesktop(unsigned long rgb);
    int pixelsOfColour(unsigned long rgb);
    // Whether a mapped top-level window has that name; whether the top one does.
    bool windowShown(const std::string& name);
    bool topWindowIs(const std::string& name);
    // The viewable windows, at any depth, whose WM_CLASS class is className.
    std::vector<XWindowPlace> viewableWindowsOfClass(const std::string& className);
    // Gives the root window a background of that colour (0xRRGGBB) and
    // shows it; with a wallpaper colour, also a pixmap of it named in
    // _XROOTPMAP_ID, as wallpaper setters leave it, kept while connected.
    void setRootBackground(unsigned long colour, std::optional<unsigned long> wallpaper);

  private:
    _XDisplay* display_;
    unsigned long cover_ = 0;
    unsigned long own_ = 0;
    int keys_ = 0;
};

}  // namespace e2e
