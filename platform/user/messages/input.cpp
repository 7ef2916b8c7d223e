/*
 * Events wait in a queue and are turned into messages one at a time by takeInputMessage. It first
 * routes the front event, which picks a window and builds the message from the focus, capture and
 * key state as they stand, then pops the event, updates the shared input state and sends the
 * messages that go with a mouse event. Routing has to come before updating, because the repeat
 * flag of a key and the double-click test both read the state the previous event left. Events are
 * handled strictly in order, so one that fails the caller's filter holds back those behind it.
 */
#include "platform/user/messages/input.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <optional>

#include "platform/gdi/rect_math.h"
#include "platform/user/messages/focus.h"
#include "platform/user/messages/key_translation.h"
#include "platform/user/messages/message_queue.h"
#include "platform/user/system_metrics.h"
#include "platform/user/windows/compositor.h"
#include "platform/user/windows/desktop_windows.h"
#include "platform/user/windows/visible_region.h"
#include "platform/user/windows/window_class.h"

namespace user {

namespace {

using Event = platform::InputEvent;

constexpr BYTE keyDownBit = 0x80;
// Flips at each fresh press of a key or press of a button, which is how Caps Lock keeps its state
// between presses.
constexpr BYTE keyToggledBit = 0x01;

// The press that a next one may pair with. The default has button -1 and no window, so it pairs
// with nothing.
struct LastClick {
    HWND window;
    int button = -1;
    std::uint32_t time = 0;
    POINT point{};
};

struct InputState {
    std::deque<Event> events;
    // Indexed by the low byte of the virtual key; the mouse buttons have their entries here too,
    // through buttonKey.
    std::array<BYTE, 256> keys{};
    // Empty until a mouse event, setCursorPosition or the first call of cursorPosition fills it.
    std::optional<POINT> cursor;
    LastClick lastClick;
    // The last event was a key press that TranslateMessage turns into a
    // character: a character event right after it (a backend's text input)
    // is that same key's, and is dropped.
    bool keyMadeCharacter = false;
};

InputState input;

// A backend event as the message it makes now, before its effects.
struct Routed {
    // The time stays 0 here; takeInputMessage stamps it on retrieval.
    MSG msg{};
    Window* target = nullptr;
    // Reported with WM_SETCURSOR. When a mouse message is removed with anything but HTCLIENT here,
    // it is announced and then dropped.
    int hitTest = HTCLIENT;
    bool doubleClick = false;
};

int buttonKey(int button) {
    static constexpr int keys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    return keys[std::clamp(button, 0, 2)];
}

// Each button has three consecutive messages: down, up, double click. Button 2 (middle) with a
// double click gives WM_LBUTTONDOWN + 6 + 2, which is WM_MBUTTONDBLCLK.
UINT buttonMessage(int button, Event::Kind kind, bool doubleClick) {
    const auto base = static_cast<UINT>(WM_LBUTTONDOWN + 3 * std::clamp(button, 0, 2));
    if (kind == Event::Kind::ButtonUp) {
        return base + 1;
    }
    return doubleClick ? base + 2 : base;
}

WPARAM mouseKeyFlags(const Event& event) {
    auto down = [&](int key) {
        // The event has not been applied to the key state yet, so the button that is changing is
        // read from the event itself. A left press thus already carries MK_LBUTTON, and its
        // release no longer does.
        const bool changing =
            (event.kind == Event::Kind::ButtonDown || event.kind == Event::Kind::ButtonUp) &&
            buttonKey(event.button) == key;
        return changing ? event.kind == Event::Kind::ButtonDown : keyIsDown(key);
    };
    WPARAM flags = 0;
    flags |= down(VK_LBUTTON) ? MK_LBUTTON : WPARAM{0};
    flags |= down(VK_RBUTTON) ? MK_RBUTTON : WPARAM{0};
    flags |= down(VK_MBUTTON) ? MK_MBUTTON : WPARAM{0};
    flags |= keyIsDown(VK_SHIFT) ? MK_SHIFT : WPARAM{0};
    flags |= keyIsDown(VK_CONTROL) ? MK_CONTROL : WPARAM{0};
    return flags;
}

// Without a focus window keys go to the active window, and forceSystem tells routeKey to make them
// system keys. The result may be null, so callers must check it.
Window* keyboardTarget(bool& forceSystem) {
    if (Window* focus = findWindow(GetFocus())) {
        return focus;
    }
    forceSystem = true;
    return findWindow(GetActiveWindow());
}

std::optional<Routed> routeKey(const Event& event) {
    const int key = event.virtualKey & 0xFF;
    bool system = false;
    Window* target = keyboardTarget(system);
    if (target == nullptr || !isEnabledForInput(*target)) {
        return std::nullopt;
    }
    // Alt's own press and release count as Alt being down, so both become system key messages.
    const bool altDown = keyIsDown(VK_MENU) || key == VK_MENU;
    system = system || altDown || key == VK_F10;
    const bool up = event.kind == Event::Kind::KeyUp;
    WORD flags = 0;
    flags |= altDown ? KF_ALTDOWN : WORD{0};
    // The key state is still the one before this event, so a first press has the flag clear, an
    // auto-repeated press has it set, and a release has it set in any case.
    flags |= (up || keyIsDown(key)) ? KF_REPEAT : WORD{0};
    flags |= up ? KF_UP : WORD{0};
    UINT message = up ? WM_KEYUP : WM_KEYDOWN;
    if (system) {
        message = up ? WM_SYSKEYUP : WM_SYSKEYDOWN;
    }
    Routed routed;
    routed.target = target;
    // The low word of lParam is the repeat count, always 1 because repeats are not merged; the
    // flags fill the high word.
    routed.msg =
        MSG{target->handle, message, static_cast<WPARAM>(key), MAKELPARAM(1, flags), 0, POINT{}};
    return routed;
}

std::optional<Routed> routeCharacter(const Event& event) {
    bool system = false;
    Window* target = keyboardTarget(system);
    if (target == nullptr || !isEnabledForInput(*target)) {
        return std::nullopt;
    }
    Routed routed;
    routed.target = target;
    // The cast to BYTE keeps characters above 127 from being sign-extended in wParam.
    routed.msg = MSG{target->handle, WM_CHAR, static_cast<BYTE>(event.character), 1, 0, POINT{}};
    return routed;
}

// The unsigned time difference stays right when the clock wraps. The area is centred on the first
// press, so half of it counts on either side.
bool isDoubleClick(const Window& target, const Event& event, POINT at) {
    const LastClick& last = input.lastClick;
    return event.kind == Event::Kind::ButtonDown && (target.windowClass->style & CS_DBLCLKS) &&
           last.window == target.handle && last.button == event.button &&
           currentTime() - last.time <= metrics::doubleClickMs &&
           std::abs(at.x - last.point.x) <= metrics::doubleClickArea / 2 &&
           std::abs(at.y - last.point.y) <= metrics::doubleClickArea / 2;
}

std::optional<Routed> routeMouse(const Event& event) {
    const POINT at = clampToScreen(event.x, event.y);
    Window* captured = findWindow(GetCapture());
    // A window that holds the capture gets the mouse wherever it is, and skips the enabled and
    // client-area tests below, so its hit test stays HTCLIENT.
    Window* target = captured != nullptr ? captured : windowAtScreenPoint(at.x, at.y);
    if (target == nullptr) {
        return std::nullopt;
    }
    Routed routed;
    routed.target = target;
    if (captured == nullptr && !isEnabledForInput(*target)) {
        routed.hitTest = HTERROR;  // told of the cursor, given nothing else
    } else if (captured == nullptr &&
               !gdi::containsPoint(clientRectOnScreen(*target), at.x, at.y)) {
        routed.hitTest = HTBORDER;
    }
    UINT message = WM_MOUSEMOVE;
    if (event.kind != Event::Kind::MouseMove) {
        routed.doubleClick = isDoubleClick(*target, event, at);
        message = buttonMessage(event.button, event.kind, routed.doubleClick);
    }
    // Positions are relative to the client area and can be negative under capture: x 10 with an
    // origin at 30 gives -20, kept as the 16-bit pattern 0xFFEC.
    const POINT origin = clientOriginOnScreen(*target);
    routed.msg =
        MSG{target->handle,
            message,
            mouseKeyFlags(event),
            MAKELPARAM(static_cast<WORD>(at.x - origin.x), static_cast<WORD>(at.y - origin.y)),
            0,
            at};
    return routed;
}

// The wheel goes to the window under the pointer, whatever holds the focus or capture, and its
// lParam holds screen coordinates, not client ones.
std::optional<Routed> routeWheel(const Event& event) {
    const POINT at = clampToScreen(event.x, event.y);
    Window* target = windowAtScreenPoint(at.x, at.y);
    if (target == nullptr || !isEnabledForInput(*target)) {
        return std::nullopt;
    }
    // The distance must fit a signed 16-bit value: 3 steps give 360, while 300 steps would give
    // 36000 and are held at 32767.
    const int distance = std::clamp(event.wheelSteps * WHEEL_DELTA, -32768, 32767);
    Routed routed;
    routed.target = target;
    routed.msg = MSG{target->handle,
                     WM_MOUSEWHEEL,
                     static_cast<WPARAM>(static_cast<std::int16_t>(distance)),
                     MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)),
                     0,
                     at};
    return routed;
}

std::optional<Routed> routeClose() {
    Window* target = findWindow(GetActiveWindow());
    if (target == nullptr) {
        return std::nullopt;
    }
    Routed routed;
    routed.target = target;
    routed.msg = MSG{target->handle, WM_SYSCOMMAND, SC_CLOSE, 0, 0, POINT{}};
    return routed;
}

// Neither this nor the functions it calls here write to the input state, so a peek can route the
// same event again later.
std::optional<Routed> route(const Event& event) {
    switch (event.kind) {
        case Event::Kind::KeyDown:
        case Event::Kind::KeyUp:
            return routeKey(event);
        case Event::Kind::Char:
            return routeCharacter(event);
        case Event::Kind::MouseMove:
        case Event::Kind::ButtonDown:
        case Event::Kind::ButtonUp:
            return routeMouse(event);
        case Event::Kind::Close:
            return routeClose();
        case Event::Kind::Wheel:
            return routeWheel(event);
        // Makes no message; applyEvent passes the move on to followDesktopMove.
        case Event::Kind::Moved:
            return std::nullopt;
    }
    return std::nullopt;
}

void applyKey(const Event& event) {
    BYTE& state = input.keys[event.virtualKey & 0xFF];
    if (event.kind == Event::Kind::KeyDown) {
        // Only a press from the up state flips the toggle, so holding Caps Lock does not make it
        // flicker. From 0x00 a press gives 0x81, a repeat leaves 0x81, the release gives 0x01 and
        // the next press 0x80.
        if (!(state & keyDownBit)) {
            state ^= keyToggledBit;
        }
        state |= keyDownBit;
    } else {
        state &= static_cast<BYTE>(~keyDownBit);
    }
}

// The cursor and button state follow the event even when no window took it.
void applyMouse(const Event& event, const std::optional<Routed>& routed) {
    const POINT at = clampToScreen(event.x, event.y);
    input.cursor = at;
    if (event.kind == Event::Kind::MouseMove) {
        return;
    }
    BYTE& state = input.keys[buttonKey(event.button)];
    if (event.kind == Event::Kind::ButtonUp) {
        state &= static_cast<BYTE>(~keyDownBit);
        return;
    }
    state = static_cast<BYTE>((state | keyDownBit) ^ keyToggledBit);
    if (routed) {
        // A double click clears the record, so three quick presses give down, double click, down
        // and not two double clicks.
        input.lastClick = routed->doubleClick
                              ? LastClick{}
                              : LastClick{routed->target->handle, event.button, currentTime(), at};
    }
}

// The sent messages that come with a mouse message: the cursor shape, and
// activation of the window clicked.
void announceMouse(const Event& event, const Routed& routed) {
    // The handle is copied and the window looked up again after the send, because the procedure
    // that SendMessage runs may destroy the window.
    const HWND target = routed.target->handle;
    if (!GetCapture()) {
        SendMessage(target, WM_SETCURSOR, target.value(),
                    MAKELPARAM(static_cast<WORD>(routed.hitTest), routed.msg.message));
    }
    Window* top = topLevelOf(findWindow(target));
    // A press on the border still activates the window; one on a disabled window (HTERROR) does
    // not.
    if (event.kind == Event::Kind::ButtonDown && routed.hitTest != HTERROR && top != nullptr &&
        top->handle != GetActiveWindow()) {
        activateWindow(top->handle, WA_CLICKACTIVE);
    }
}

void applyEvent(const Event& event, const std::optional<Routed>& routed) {
    // Recomputed for each event applied, so only a character directly behind the key press is
    // dropped; a mouse move between the two clears the flag.
    input.keyMadeCharacter =
        event.kind == Event::Kind::KeyDown && characterOfKey(event.virtualKey & 0xFF).has_value();
    switch (event.kind) {
        case Event::Kind::KeyDown:
        case Event::Kind::KeyUp:
            applyKey(event);
            break;
        case Event::Kind::MouseMove:
        case Event::Kind::ButtonDown:
        case Event::Kind::ButtonUp:
            applyMouse(event, routed);
            break;
        case Event::Kind::Moved:
            followDesktopMove(event.window, event.x, event.y);
            break;
        case Event::Kind::Char:
        case Event::Kind::Close:
        case Event::Kind::Wheel:
            break;
    }
}

}  // namespace

bool drainBackendInput() {
    platform::Backend* backend = platform::backend();
    bool any = false;
    Event event;
    while (backend != nullptr && backend->pollInput(event)) {
        input.events.push_back(event);
        any = true;
    }
    return any;
}

bool takeInputMessage(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    while (!input.events.empty()) {
        const Event event = input.events.front();
        // Dropping one character clears the flag, so a second one right behind it is delivered.
        if (event.kind == Event::Kind::Char && input.keyMadeCharacter) {
            input.events.pop_front();
            input.keyMadeCharacter = false;
            continue;
        }
        std::optional<Routed> routed = route(event);
        // The event stays at the front. A caller asking only for key messages gets nothing while a
        // mouse move is first in line.
        if (routed && !passesFilter(routed->msg.hwnd, routed->msg.message, filter, first, last)) {
            return false;
        }
        // A peek leaves the event and the state untouched. An event that makes no message is
        // consumed even by a peek, since it would otherwise block the queue.
        if (!remove && routed) {
            *msg = routed->msg;
            msg->time = currentTime();
            return true;
        }
        // Popped before its effects, because the messages sent below may run a procedure that
        // retrieves messages itself and would meet the same event again.
        input.events.pop_front();
        applyEvent(event, routed);
        if (!routed) {
            continue;
        }
        // The range covers the move and all that buttonMessage can return; WM_MOUSEWHEEL lies just
        // beyond it.
        const bool mouse =
            routed->msg.message >= WM_MOUSEMOVE && routed->msg.message <= WM_MBUTTONDBLCLK;
        if (mouse) {
            announceMouse(event, *routed);
            if (routed->hitTest != HTCLIENT) {
                continue;  // neither the frame nor a disabled window takes client messages
            }
        }
        *msg = routed->msg;
        msg->time = currentTime();
        msg->pt = cursorPosition();
        return true;
    }
    return false;
}

void queueInputEvent(const platform::InputEvent& event) {
    input.events.push_back(event);
}

POINT cursorPosition() {
    // The first caller finds the cursor in the middle of the screen, and that position is then
    // kept.
    if (!input.cursor) {
        const SIZE screen = screenSize();
        input.cursor = POINT{static_cast<std::int16_t>(screen.cx / 2),
                             static_cast<std::int16_t>(screen.cy / 2)};
    }
    return *input.cursor;
}

// The last valid coordinate is the size less one: on a screen 640 wide, 700 becomes 639 and -5
// becomes 0. The inner max keeps the bounds in order for an empty screen, as std::clamp requires.
POINT clampToScreen(int x, int y) {
    const SIZE screen = screenSize();
    return POINT{static_cast<std::int16_t>(std::clamp(x, 0, std::max(0, screen.cx - 1))),
                 static_cast<std::int16_t>(std::clamp(y, 0, std::max(0, screen.cy - 1)))};
}

// Stores the point as given, without clamping and without making an event.
void setCursorPosition(POINT point) {
    input.cursor = point;
}

bool keyIsDown(int virtualKey) {
    return (input.keys[virtualKey & 0xFF] & keyDownBit) != 0;
}

bool keyIsToggled(int virtualKey) {
    return (input.keys[virtualKey & 0xFF] & keyToggledBit) != 0;
}

void clearInput() {
    input = InputState{};
}

}  // namespace user

using namespace user;

int GetKeyState(int virtualKey) {
    int state = keyIsToggled(virtualKey) ? 1 : 0;
    if (keyIsDown(virtualKey)) {
        // The cast makes this -32768, so the result is negative while the key is down and callers
        // can test for less than 0. Down and toggled together give -32767.
        state |= static_cast<std::int16_t>(0x8000);
    }
    return state;
}
