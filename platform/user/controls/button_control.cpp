// The "button" class: push buttons (plain and default), check boxes and
// group boxes, pressed with the mouse or the space bar.
#include <algorithm>
#include <map>

#include "platform/gdi/rect_math.h"
#include "platform/platform.h"
#include "platform/user/controls/control_drawing.h"
#include "platform/user/controls/controls.h"
#include "platform/user/windows/window_class.h"

namespace user {

namespace {

constexpr int checkBoxSide = 13;  // at the base DPI, as the gap
constexpr int textGap = 4;

struct ButtonState {
    HFONT font;
    UINT check = BST_UNCHECKED;
    bool pressed = false;
    bool focused = false;
};

// Keyed by the handle's number. An entry lives from WM_CREATE to WM_DESTROY, and its address stays
// valid until it is erased, whatever other buttons come and go.
std::map<std::uint16_t, ButtonState> buttons;

// Null before WM_CREATE, after WM_DESTROY and after clearButtons, so callers test the result
// before using it.
ButtonState* stateOf(HWND button) {
    const auto found = buttons.find(button.value());
    return found != buttons.end() ? &found->second : nullptr;
}

// The button's kind is a number in the low four bits of the style, not a set of flags, so it is
// compared whole.
DWORD kindOf(HWND button) {
    return static_cast<DWORD>(GetWindowLong(button, GWL_STYLE)) & 0x0F;
}

bool isCheck(DWORD kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX;
}

void redraw(HWND button) {
    InvalidateRect(button, nullptr, TRUE);
}

// The text's extent as drawn, "&" resolved.
RECT textExtent(HDC dc, const char* text, const RECT& within, UINT format) {
    RECT measured = within;
    DrawText(dc, text, -1, &measured, format | DT_CALCRECT);
    return measured;
}

void drawLabel(HWND button, HDC dc, const char* text, RECT area, UINT format, bool focused) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(button) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawText(dc, text, -1, &area, format);
    // The focus outline hugs the text, so the text is measured again in the same format. The
    // measured left edge is not used: in an area from 0 to 100 a centred text 40 wide starts at (0
    // + 100 - 40) / 2 = 30, and its outline runs from 29 to 71.
    if (focused && text[0] != '\0') {
        RECT extent = textExtent(dc, text, area, format);
        const int width = extent.right - extent.left;
        const int height = extent.bottom - extent.top;
        int left = area.left;
        if (format & DT_CENTER) {
            left = (area.left + area.right - width) / 2;
        }
        const int top = (area.top + area.bottom - height) / 2;
        RECT outline = gdi::makeRect(left - 1, top - 1, left + width + 1, top + height + 1);
        // A caption wider or taller than its area would otherwise put the outline over the
        // button's edges.
        outline = gdi::intersection(outline, area);
        DrawFocusRect(dc, &outline);
    }
}

void paintPush(HWND button, HDC dc, const RECT& client, const ButtonState& state,
               const char* text) {
    const bool isDefault = kindOf(button) == BS_DEFPUSHBUTTON;
    paintControlBackground(button, dc, client, CTLCOLOR_BTN);
    const COLORREF black = GetSysColor(COLOR_WINDOWTEXT);
    // Black frame with its corners left out, doubled on the default button.
    const RECT& c = client;
    fillColour(dc, gdi::makeRect(c.left + 1, c.top, c.right - 1, c.top + 1), black);
    fillColour(dc, gdi::makeRect(c.left + 1, c.bottom - 1, c.right - 1, c.bottom), black);
    fillColour(dc, gdi::makeRect(c.left, c.top + 1, c.left + 1, c.bottom - 1), black);
    fillColour(dc, gdi::makeRect(c.right - 1, c.top + 1, c.right, c.bottom - 1), black);
    // Each layer lies one pixel inside the one before: frame, second frame on a default button,
    // face, then the raised edges. A default button therefore has a face one pixel smaller on
    // every side.
    RECT face = shrunk(client, 1);
    if (isDefault) {
        drawEdges(dc, face, black, black);
        face = shrunk(face, 1);
    }
    fillColour(dc, face, GetSysColor(COLOR_BTNFACE));
    RECT label = face;
    // A pressed face has a single shadow edge and its label moves one pixel right and down; a
    // raised one has two light and shadow edges.
    if (state.pressed) {
        drawEdges(dc, face, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE));
        label = gdi::offsetBy(label, 1, 1);
    } else {
        const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        drawEdges(dc, face, light, shadow);
        drawEdges(dc, shrunk(face, 1), light, shadow);
    }
    drawLabel(button, dc, text, shrunk(label, 2), DT_CENTER | DT_VCENTER | DT_SINGLELINE,
              state.focused);
}

void drawCheckMark(HDC dc, int left, int top, COLORREF colour) {
    // A tick: down from the left, then up to the right, two pixels thick,
    // each pixel a square as wide as the DPI makes one.
    const int unit = std::max(1, platform::scaledForDpi(1));
    // The tick is laid out on a 13 by 13 grid of units, while the box is scaled as a whole, so
    // rounding can leave a remainder. The inset centres the grid: a box of 20 pixels with a unit
    // of 1 gives (20 - 13) / 2 = 3.
    const int inset = (platform::scaledForDpi(checkBoxSide) - unit * checkBoxSide) / 2;
    for (int i = 0; i < 7; ++i) {
        const int x = left + inset + unit * (3 + i);
        // Over the seven columns y runs 5, 6, 7, 6, 5, 4, 3 units, so the tick turns at the third
        // column.
        const int y = top + inset + unit * (i < 3 ? 5 + i : 7 - (i - 2));
        fillColour(dc, gdi::makeRect(x, y, x + unit, y + 2 * unit), colour);
    }
}

void paintCheck(HWND button, HDC dc, const RECT& client, const ButtonState& state,
                const char* text) {
    paintControlBackground(button, dc, client, CTLCOLOR_BTN);
    const int side = platform::scaledForDpi(checkBoxSide);
    const int top = (client.top + client.bottom - side) / 2;
    const RECT box = gdi::makeRect(client.left, top, client.left + side, top + side);
    drawEdges(dc, box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    drawEdges(dc, shrunk(box, 1), GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE));
    const bool enabled = IsWindowEnabled(button);
    // The inside goes grey while the box is pressed as well as when it is disabled, which shows
    // the press before the check changes.
    fillColour(dc, shrunk(box, 2),
               GetSysColor(state.pressed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
    if (state.check != BST_UNCHECKED) {
        drawCheckMark(dc, box.left, box.top,
                      GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
    }
    const RECT label = gdi::makeRect(box.right + platform::scaledForDpi(textGap), client.top,
                                     client.right, client.bottom);
    drawLabel(button, dc, text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, state.focused);
}

void paintGroupBox(HWND button, HDC dc, const RECT& client, const char* text) {
    paintControlBackground(button, dc, client, CTLCOLOR_BTN);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // The frame's top line runs through the middle of the caption's first line, so it starts half
    // a text height below the client's top.
    const int lineY = client.top + metrics.tmHeight / 2;
    const RECT frame = gdi::makeRect(client.left, lineY, client.right, client.bottom);
    // An etched line: shadow, with the highlight one pixel below and right.
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // The highlight goes first, so that the shadow wins where the two rectangles cross.
    drawEdges(dc, gdi::makeRect(frame.left + 1, frame.top + 1, frame.right, frame.bottom), light,
              light);
    drawEdges(dc, gdi::makeRect(frame.left, frame.top, frame.right - 1, frame.bottom - 1), shadow,
              shadow);
    if (text[0] == '\0') {
        return;
    }
    RECT label = gdi::makeRect(client.left + 8, client.top, client.right - 8, client.bottom);
    const RECT extent = textExtent(dc, text, label, DT_LEFT | DT_SINGLELINE);
    // Clears the frame's line behind the caption, with two pixels to spare on each side. It has to
    // come after the frame and before the text.
    fillColour(dc, gdi::makeRect(extent.left - 2, extent.top, extent.right + 2, extent.bottom),
               GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, controlTextColour(button));
    DrawText(dc, text, -1, &label, DT_LEFT | DT_SINGLELINE);
}

void paint(HWND button) {
    PAINTSTRUCT paintInfo;
    const HDC dc = BeginPaint(button, &paintInfo);
    const ButtonState* state = stateOf(button);
    if (!dc || state == nullptr) {
        // EndPaint pairs with BeginPaint on this early way out too.
        EndPaint(button, &paintInfo);
        return;
    }
    RECT client;
    GetClientRect(button, &client);
    char text[256];
    // A longer caption is cut to 255 characters and its terminator.
    GetWindowText(button, text, sizeof text);
    const HGDIOBJ previous = SelectObject(dc, fontOrDefault(state->font));
    const DWORD kind = kindOf(button);
    if (kind == BS_GROUPBOX) {
        paintGroupBox(button, dc, client, text);
    } else if (isCheck(kind)) {
        paintCheck(button, dc, client, *state, text);
    } else {
        paintPush(button, dc, client, *state, text);
    }
    // The font that was selected before goes back before the device context is given up.
    SelectObject(dc, previous);
    EndPaint(button, &paintInfo);
}

void setPressed(HWND button, bool pressed) {
    ButtonState* state = stateOf(button);
    // Only a real change repaints, so the stream of mouse moves during a press, or a repeating
    // space key, does not redraw the button each time.
    if (state != nullptr && state->pressed != pressed) {
        state->pressed = pressed;
        redraw(button);
    }
}

// A completed press: an automatic button changes its own check, then the
// parent hears of the click.
void click(HWND button) {
    ButtonState* state = stateOf(button);
    if (state == nullptr) {
        return;
    }
    // A plain BS_CHECKBOX only reports the click; its check changes when someone sends
    // BM_SETCHECK.
    if (kindOf(button) == BS_AUTOCHECKBOX) {
        state->check = state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        redraw(button);
    }
    // Comes last, with the new check already stored: the parent can read it with BM_GETCHECK, and
    // if it destroys the button in its handler, nothing here touches the state afterwards.
    notifyParent(button, BN_CLICKED);
}

// While the button has the capture, the mouse may be left of or above it. The casts to a signed
// 16-bit number keep such points negative: 0xFFFF becomes -1, not 65535.
bool insideClient(HWND button, LPARAM lParam) {
    RECT client;
    GetClientRect(button, &client);
    return gdi::containsPoint(client, static_cast<std::int16_t>(LOWORD(lParam)),
                              static_cast<std::int16_t>(HIWORD(lParam)));
}

// Tells the dialog code which buttons can take or give up the default frame, while a group box
// answers as static text does.
LRESULT dialogCode(HWND button) {
    switch (kindOf(button)) {
        case BS_PUSHBUTTON:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
    }
}

LRESULT setCheck(HWND button, ButtonState& state, WPARAM check) {
    // Other kinds ignore the message. Any value but BST_UNCHECKED counts as checked, and the
    // parent is not notified, as this is no click.
    if (isCheck(kindOf(button))) {
        state.check = check != BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED;
        redraw(button);
    }
    return 0;
}

LRESULT setStyle(HWND button, WPARAM kind, LPARAM repaint) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(button, GWL_STYLE));
    // Only the four kind bits are replaced; the remaining style bits stay as they were.
    SetWindowLong(button, GWL_STYLE, static_cast<LONG>((style & ~0x0FL) | (kind & 0x0F)));
    if (repaint) {
        redraw(button);
    }
    return 0;
}

LRESULT mouse(HWND button, UINT message, LPARAM lParam) {
    if (kindOf(button) == BS_GROUPBOX) {
        return 0;
    }
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The press needs the focus as well as the capture, because setFocused ends it when
            // the focus goes elsewhere.
            SetFocus(button);
            SetCapture(button);
            setPressed(button, true);
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == button) {
                // Dragging off the button raises it and dragging back presses it again, as long as
                // the capture lasts.
                setPressed(button, insideClient(button, lParam));
            }
            return 0;
        case WM_LBUTTONUP: {
            if (GetCapture() != button) {
                return 0;
            }
            ReleaseCapture();
            const ButtonState* state = stateOf(button);
            // Read before setPressed clears it. A press cancelled by a loss of focus has pressed
            // false by now and yields no click.
            const bool wasPressed = state != nullptr && state->pressed;
            setPressed(button, false);
            // The release point is tested afresh, since the last mouse move may have been
            // somewhere else.
            if (wasPressed && insideClient(button, lParam)) {
                click(button);
            }
            return 0;
        }
        default:
            return 0;
    }
}

LRESULT key(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    if (wParam != VK_SPACE || kindOf(button) == BS_GROUPBOX) {
        return DefWindowProc(button, message, wParam, lParam);
    }
    if (message == WM_KEYDOWN) {
        // The space bar clicks on release, like the mouse. Repeated key-down messages find the
        // button already pressed and change nothing.
        setPressed(button, true);
    } else {
        const ButtonState* state = stateOf(button);
        // A key-up without a press here, say when the space bar went down in another window, is no
        // click.
        if (state != nullptr && state->pressed) {
            setPressed(button, false);
            click(button);
        }
    }
    return 0;
}

void setFocused(HWND button, bool focused) {
    ButtonState* state = stateOf(button);
    if (state == nullptr) {
        return;
    }
    state->focused = focused;
    if (!focused) {
        // Losing the focus drops a press without a click. pressed is cleared directly, as the
        // redraw below serves both changes.
        state->pressed = false;
        if (GetCapture() == button) {
            ReleaseCapture();
        }
    }
    redraw(button);
}

}  // namespace

LRESULT buttonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    // Looked up afresh for each message and possibly null, so the cases below that use it test it
    // first.
    ButtonState* state = stateOf(button);
    switch (message) {
        case WM_CREATE:
            // Replaces whatever is stored under this number, so a reused handle starts unchecked
            // and unpressed.
            buttons[button.value()] = ButtonState{};
            return 0;
        case WM_DESTROY:
            buttons.erase(button.value());
            return 0;
        case WM_PAINT:
            paint(button);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the painting fills the background
        case WM_GETDLGCODE:
            return dialogCode(button);
        case WM_SETFONT:
            if (state != nullptr) {
                state->font = HFONT(HGDIOBJ(wParam));
            }
            if (lParam) {
                redraw(button);
            }
            return 0;
        case WM_GETFONT:
            return state != nullptr ? state->font.value() : 0;
        case BM_GETCHECK:
            return state != nullptr ? state->check : 0;
        case BM_SETCHECK:
            return state != nullptr ? setCheck(button, *state, wParam) : 0;
        case BM_GETSTATE:
            // Packs the check value and the two flags into one answer; BM_GETCHECK gives the check
            // alone.
            return state == nullptr ? 0
                                    : state->check | (state->pressed ? BST_PUSHED : 0) |
                                          (state->focused ? BST_FOCUS : 0);
        case BM_SETSTATE:
            // Changes only the look: no click follows and no check changes.
            setPressed(button, wParam != 0);
            return 0;
        case BM_SETSTYLE:
            return setStyle(button, wParam, lParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE:
            return mouse(button, message, lParam);
        case WM_KEYDOWN:
        case WM_KEYUP:
            return key(button, message, wParam, lParam);
        case WM_SETFOCUS:
            setFocused(button, true);
            return 0;
        case WM_KILLFOCUS:
            setFocused(button, false);
            return 0;
        case WM_SETTEXT:
        case WM_ENABLE: {
            // The default handling comes first so that the repaint shows the new text or enabled
            // state.
            const LRESULT result = DefWindowProc(button, message, wParam, lParam);
            redraw(button);
            return result;
        }
        default:
            return DefWindowProc(button, message, wParam, lParam);
    }
}

void clearButtons() {
    // Drops the records without touching any window. A button still there would then find no state
    // and neither paint nor click.
    buttons.clear();
}

}  // namespace user
