/*
 * Keeps one current cursor handle, which SetCursor swaps and GetCursor reads, whether or not a
 * backend is there. The backend is told here only whether a pointer shows, not its shape. The
 * pointer's position is held elsewhere: GetCursorPos reads it, and SetCursorPos stores it, warps
 * the backend's pointer and queues a move.
 */
#include "platform/user/windows/cursor.h"

#include "platform/backend.h"
#include "platform/user/messages/input.h"
#include "platform/user/user.h"

namespace user {

namespace {

// The system's cursors are numbered by their resource id's place.
constexpr HCURSOR arrowCursor{std::uint16_t{1}};
constexpr HCURSOR beamCursor{std::uint16_t{2}};
constexpr HCURSOR waitCursor{std::uint16_t{3}};

HCURSOR current = arrowCursor;

}  // namespace

void clearCursor() {
    current = arrowCursor;
}

}  // namespace user

using namespace user;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (instance) {
        return HCURSOR();  // the program has no cursor resources
    }
    if (name == IDC_ARROW) {
        return arrowCursor;
    }
    if (name == IDC_IBEAM) {
        return beamCursor;
    }
    if (name == IDC_WAIT) {
        return waitCursor;
    }
    return HCURSOR();
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = current;
    current = cursor;
    // An empty handle hides the pointer; one of the system cursors shows it.
    if (platform::Backend* backend = platform::backend()) {
        backend->showCursor(static_cast<bool>(cursor));
    }
    return previous;
}

HCURSOR GetCursor() {
    return current;
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) {
        return FALSE;
    }
    *point = cursorPosition();
    return TRUE;
}

void SetCursorPos(int x, int y) {
    // The clamped point serves the stored position, the warp and the queued event alike, so the
    // three agree for a target off the screen.
    const POINT target = clampToScreen(x, y);
    setCursorPosition(target);
    if (platform::Backend* backend = platform::backend()) {
        backend->warpCursor(target.x, target.y);
    }
    platform::InputEvent move;
    move.kind = platform::InputEvent::Kind::MouseMove;
    move.x = target.x;
    move.y = target.y;
    queueInputEvent(move);
}
