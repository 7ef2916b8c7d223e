// The window manager's table of windows: each window's record, handle
// allocation and lookup, the stacking order, and the geometry every other
// part of the window manager reads.
//
// A Window pointer is valid only until the next call that can run a window
// procedure; look the handle up again after one.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/user.h"

namespace user {

struct WindowClass;

struct SystemMenuItem {
    UINT command = 0;
    UINT state = MF_ENABLED;
};

struct Window {
    HWND handle;
    const WindowClass* windowClass = nullptr;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent;  // children only
    HWND owner;   // owned popups only
    WORD id = 0;
    HINSTANCE instance;
    RECT rect{};  // in the parent's client coordinates, or on the screen
    std::string text;
    std::vector<BYTE> extraBytes;
    std::vector<HWND> children;  // stacking order, top first

    std::shared_ptr<gdi::Surface> surface;  // top-level windows only

    RECT update{};  // client coordinates; empty when nothing is invalid
    bool eraseNeeded = false;
    bool frameNeeded = false;  // the non-client area needs WM_NCPAINT
    bool drawnActive = false;
    bool destroying = false;
    std::vector<SystemMenuItem> systemMenu;  // empty: as shipped
};

// The borders, caption and scroll bars around the client area.
struct FrameInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

Window* findWindow(HWND handle);
// A new record in the table, not yet in the stacking order; null when full.
Window* allocateWindow();
void freeWindow(HWND handle);
int windowCount();
bool windowsOfClassExist(const WindowClass* windowClass);
void clearWindows();

// Top-level windows in stacking order, top first.
const std::vector<HWND>& topLevelWindows();
// Children of parent, or the top-level windows for a null parent.
std::vector<HWND>& siblingsOf(const Window& window);
void unlinkWindow(const Window& window);
// Children go to the bottom of their siblings, top-level windows to the
// top of their group (top-most or not).
void linkNewWindow(Window& window);
// Raises a top-level window within its group, with the windows it owns
// kept above it.
void raiseTopLevel(HWND handle);
void lowerTopLevel(HWND handle);
bool isEffectivelyTopmost(const Window& window);

bool isChildWindow(const Window& window);
Window* topLevelOf(Window* window);
bool isAncestorOrSelf(HWND ancestor, HWND window);
bool isVisibleOnScreen(const Window& window);  // it and every ancestor visible
bool isEnabledForInput(const Window& window);  // it and every ancestor enabled

// Where a window of that size goes: a side is held to 0..maxWindowSide (or
// the screen's, when larger), so that no surface outgrows memory.
constexpr int maxWindowSide = 4096;
RECT placementRect(int x, int y, int width, int height);

FrameInsets frameInsetsOf(const Window& window);
bool hasFrame(const Window& window);
int clientWidth(const Window& window);
int clientHeight(const Window& window);
// Client origin in the coordinates of the top-level window's surface.
POINT clientOriginInSurface(const Window& window);
POINT windowOriginInSurface(const Window& window);
POINT clientOriginOnScreen(const Window& window);
RECT windowRectOnScreen(const Window& window);
RECT clientRectOnScreen(const Window& window);

}  // namespace user
