// The "static" class: texts, icons, and plain frames and rectangles.
#include <map>

#include "platform/user/controls/control_drawing.h"
#include "platform/user/controls/controls.h"
#include "platform/user/windows/window_class.h"

namespace user {

namespace {

// The control only borrows both handles and deletes neither. A null font leaves the choice to
// fontOrDefault.
struct StaticState {
    HFONT font;
    HICON icon;
};

// Keyed by the window handle's value; an entry lives from WM_CREATE to WM_DESTROY. A map keeps its
// entries in place, so a pointer from stateOf stays good until that control's own entry is erased.
std::map<std::uint16_t, StaticState> statics;

// Uses find, not operator[], so that asking about an unknown window adds no entry. Callers must
// expect null.
StaticState* stateOf(HWND control) {
    const auto found = statics.find(control.value());
    return found != statics.end() ? &found->second : nullptr;
}

// The low four bits hold the kind as one number, not as separate flags, so they are compared
// whole. A style ending in 0x82 is SS_NOPREFIX (0x80) with SS_RIGHT (2), and the mask leaves 2.
DWORD kindOf(HWND control) {
    return static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)) & 0x0F;
}

void paintText(HWND control, HDC dc, const RECT& client, const StaticState& state) {
    paintControlBackground(control, dc, client, CTLCOLOR_STATIC);
    const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    UINT format = DT_LEFT | DT_WORDBREAK;
    switch (style & 0x0F) {
        case SS_CENTER:
            format = DT_CENTER | DT_WORDBREAK;
            break;
        case SS_RIGHT:
            format = DT_RIGHT | DT_WORDBREAK;
            break;
        // Without DT_WORDBREAK the text stays on one line however narrow the control is.
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP:
            format = DT_LEFT | DT_SINGLELINE;
            break;
        default:
            break;
    }
    // Otherwise DrawText takes "&" as a mark, and "A&B" shows as A and an underlined B.
    if (style & SS_NOPREFIX) {
        format |= DT_NOPREFIX;
    }
    // Holds 511 characters and the terminator; GetWindowText cuts longer text to fit.
    char text[512];
    GetWindowText(control, text, sizeof text);
    const HGDIOBJ previous = SelectObject(dc, fontOrDefault(state.font));
    RECT area = client;
    DrawText(dc, text, -1, &area, format);
    SelectObject(dc, previous);
}

// FrameRect draws only the border, so the inside has to be painted first. The brush is made for
// this one call and must be deleted here.
void paintFrame(HWND control, HDC dc, const RECT& client, COLORREF colour) {
    paintControlBackground(control, dc, client, CTLCOLOR_STATIC);
    const HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &client, brush);
    DeleteObject(brush);
}

void paint(HWND control) {
    PAINTSTRUCT paintInfo;
    const HDC dc = BeginPaint(control, &paintInfo);
    const StaticState* state = stateOf(control);
    // Even with nothing to draw, BeginPaint and EndPaint must both run: they validate the window,
    // and without that WM_PAINT would keep coming.
    if (!dc || state == nullptr) {
        EndPaint(control, &paintInfo);
        return;
    }
    RECT client;
    GetClientRect(control, &client);
    switch (kindOf(control)) {
        case SS_ICON:
            paintControlBackground(control, dc, client, CTLCOLOR_STATIC);
            DrawIcon(dc, 0, 0, state->icon);
            break;
        // The rectangles cover the whole client area themselves and need no background first.
        // Their colours are the system's, so a "black" one follows the window text colour.
        case SS_BLACKRECT:
            fillColour(dc, client, GetSysColor(COLOR_WINDOWTEXT));
            break;
        case SS_GRAYRECT:
            fillColour(dc, client, GetSysColor(COLOR_BTNSHADOW));
            break;
        case SS_WHITERECT:
            fillColour(dc, client, GetSysColor(COLOR_WINDOW));
            break;
        case SS_BLACKFRAME:
            paintFrame(control, dc, client, GetSysColor(COLOR_WINDOWTEXT));
            break;
        case SS_GRAYFRAME:
            paintFrame(control, dc, client, GetSysColor(COLOR_BTNSHADOW));
            break;
        case SS_WHITEFRAME:
            paintFrame(control, dc, client, GetSysColor(COLOR_WINDOW));
            break;
        default:
            paintText(control, dc, client, *state);
            break;
    }
    EndPaint(control, &paintInfo);
}

LRESULT create(HWND control, const CREATESTRUCT& create) {
    StaticState& state = statics[control.value()];
    // A handle value can be used again, so whatever an earlier window left under it is wiped.
    state = StaticState{};
    if ((create.style & 0x0F) == SS_ICON) {
        if (create.lpszName != nullptr && create.lpszName[0] != '\0') {
            state.icon = LoadIcon(create.hInstance, create.lpszName);
        }
        // An icon control ignores the size it was asked for and becomes a square as wide as a
        // system icon; its position stays.
        const int side = GetSystemMetrics(SM_CXICON);
        MoveWindow(control, create.x, create.y, side, side, FALSE);
    }
    return 0;
}

}  // namespace

LRESULT staticProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    // Still null during WM_CREATE, since create adds the entry afterwards.
    StaticState* state = stateOf(control);
    switch (message) {
        case WM_CREATE:
            return create(control, *reinterpret_cast<const CREATESTRUCT*>(lParam));
        case WM_DESTROY:
            statics.erase(control.value());
            return 0;
        case WM_PAINT:
            paint(control);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the painting fills the background
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_SETFONT:
            if (state != nullptr) {
                state->font = HFONT(HGDIOBJ(wParam));
            }
            // The sender decides about the repaint, so a window can be given its font before it is
            // shown without drawing twice.
            if (lParam) {
                InvalidateRect(control, nullptr, TRUE);
            }
            return 0;
        case WM_GETFONT:
            return state != nullptr ? state->font.value() : 0;
        case STM_SETICON: {
            if (state == nullptr) {
                return 0;
            }
            // The old icon goes back to the sender, as the control no longer refers to it.
            const HICON previous = state->icon;
            state->icon = HICON(wParam);
            InvalidateRect(control, nullptr, TRUE);
            return previous.value();
        }
        case STM_GETICON:
            return state != nullptr ? state->icon.value() : 0;
        case WM_SETTEXT:
        case WM_ENABLE: {
            // DefWindowProc makes the change itself; the control adds the repaint, because its
            // look depends on the text and the enabled state.
            const LRESULT result = DefWindowProc(control, message, wParam, lParam);
            InvalidateRect(control, nullptr, TRUE);
            return result;
        }
        default:
            return DefWindowProc(control, message, wParam, lParam);
    }
}

// Drops the state of every control without touching the windows; one that still exists then paints
// nothing.
void clearStatics() {
    statics.clear();
}

}  // namespace user
