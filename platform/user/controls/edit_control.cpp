// The "edit" class, single-line: the caret and the selection by mouse and
// keys, password characters, a text limit and horizontal scrolling.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/gdi/rect_math.h"
#include "platform/kernel/kernel.h"
#include "platform/user/controls/control_drawing.h"
#include "platform/user/controls/controls.h"
#include "platform/user/windows/window_class.h"

namespace user {

namespace {

constexpr int margin = 2;
constexpr int defaultLimit = 30000;
constexpr int largestLimit = 0xFFFF;

// One edit's state, kept from WM_CREATE to WM_DESTROY. Between messages 0 <= scroll <= caret <=
// text size holds, and anchor stays within the text too; paint relies on this when it indexes the
// shown text from scroll. The anchor may lie on either side of the caret.
struct EditState {
    HFONT font;
    std::string text;
    int caret = 0;
    int anchor = 0;  // the selection runs from here to the caret
    int scroll = 0;  // the first character shown
    int limit = defaultLimit;
    char passwordChar = 0;
    bool focused = false;
};

// Keyed by window handle. A map keeps its entries in place while others come and go, so a
// reference to one edit's state is lost only when that edit's own entry is erased.
std::map<std::uint16_t, EditState> edits;

// An edit may hold a password: every copy of its text is cleared before its
// memory goes back, the short-string buffer inside the object included.
void wipe(std::string& text) {
    // Growing to the capacity brings leftover bytes beyond the current size into reach without a
    // reallocation. explicit_bzero is used because a plain memset before the memory is released
    // may be optimised away.
    text.resize(text.capacity());
    explicit_bzero(text.data(), text.size());
    text.clear();
}

// Wipes a local string on every way out of a scope, early returns included. It holds a reference,
// so declare it after its string: it is then destroyed first, while the string still exists.
class WipedOnExit {
  public:
    explicit WipedOnExit(std::string& text) : text_(text) {}
    ~WipedOnExit() { wipe(text_); }
    WipedOnExit(const WipedOnExit&) = delete;
    WipedOnExit& operator=(const WipedOnExit&) = delete;

  private:
    std::string& text_;
};

// The new text in place of the old, whose bytes are cleared.
void replaceText(EditState& state, std::string replacement) {
    // After the swap the by-value parameter owns the old text, so that is what gets wiped.
    state.text.swap(replacement);
    wipe(replacement);
}

EditState* stateOf(HWND edit) {
    const auto found = edits.find(edit.value());
    return found != edits.end() ? &found->second : nullptr;
}

DWORD styleOf(HWND edit) {
    return static_cast<DWORD>(GetWindowLong(edit, GWL_STYLE));
}

int length(const EditState& state) {
    return static_cast<int>(state.text.size());
}

// The result has as many characters as the stored text, so caret, anchor and scroll index both
// alike.
std::string shownText(const EditState& state) {
    return state.passwordChar != 0 ? std::string(state.text.size(), state.passwordChar)
                                   : state.text;
}

// Widths of the shown text in the edit's font, through a memory context.
class Measure {
  public:
    explicit Measure(const EditState& state) : dc_(CreateCompatibleDC(HDC())) {
        if (dc_) {
            previous_ = SelectObject(dc_, fontOrDefault(state.font));
        }
    }
    ~Measure() {
        // The old font goes back first, so that the edit's font is no longer selected when the DC
        // is deleted.
        if (dc_) {
            SelectObject(dc_, previous_);
            DeleteDC(dc_);
        }
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    // Width of the characters from index from up to, but not including, to. An empty or reversed
    // range, or a missing DC, gives 0.
    int width(const std::string& text, int from, int to) const {
        SIZE size{};
        if (!dc_ || to <= from) {
            return 0;
        }
        GetTextExtentPoint(dc_, text.data() + from, to - from, &size);
        return size.cx;
    }

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

int visibleWidth(HWND edit) {
    RECT client;
    GetClientRect(edit, &client);
    return std::max(0, client.right - client.left - 2 * margin);
}

// Moves the first shown character so that the caret is in view.
void scrollToCaret(HWND edit, EditState& state) {
    const std::string shown = shownText(state);
    const Measure measure(state);
    const int room = visibleWidth(edit);
    state.scroll = std::min(state.scroll, state.caret);
    while (state.scroll < state.caret && measure.width(shown, state.scroll, state.caret) > room) {
        ++state.scroll;
    }
}

// Turns a client x into a caret position, rounding to the nearer side of a character. With scroll
// 0 and characters 7 pixels wide, the first spans x 2 to 8: x = 5 gives position 0, x = 6 gives 1.
// Beyond the last character the result is the text's length.
int characterAt(const EditState& state, int x) {
    const std::string shown = shownText(state);
    const Measure measure(state);
    int at = state.scroll;
    int left = margin;
    if (x < margin) {
        // Left of the text: one character further back, so a drag scrolls.
        return std::max(0, state.scroll - 1);
    }
    while (at < length(state)) {
        const int advance = measure.width(shown, at, at + 1);
        if (x < left + (advance + 1) / 2) {
            break;
        }
        left += advance;
        ++at;
    }
    return at;
}

void redraw(HWND edit) {
    InvalidateRect(edit, nullptr, TRUE);
}

// Callers may pass a position one outside the text, as the arrow keys do at either end; it is
// clamped here. With extend the anchor stays put and the selection grows or shrinks, otherwise it
// collapses onto the caret.
void placeCaret(HWND edit, EditState& state, int position, bool extend) {
    state.caret = std::clamp(position, 0, length(state));
    if (!extend) {
        state.anchor = state.caret;
    }
    scrollToCaret(edit, state);
    redraw(edit);
}

int selectionStart(const EditState& state) {
    return std::min(state.anchor, state.caret);
}

int selectionEnd(const EditState& state) {
    return std::max(state.anchor, state.caret);
}

// Replaces the selection with insert, within the limit and, without
// automatic scrolling, within the visible width. Whether anything changed.
bool replaceSelection(HWND edit, const std::string& typed) {
    EditState* state = stateOf(edit);
    if (state == nullptr) {
        return false;
    }
    const int start = selectionStart(*state);
    const int end = selectionEnd(*state);
    std::string insert = typed;
    const WipedOnExit insertWiped(insert);
    // The selected characters are about to go, so they count as free room: limit 6, length 6 and 3
    // selected leave 3. WM_SETTEXT does not apply the limit, so room can be negative, hence the
    // max with 0 below.
    const int room = state->limit - (length(*state) - (end - start));
    if (static_cast<int>(insert.size()) > room) {
        insert.resize(static_cast<std::size_t>(std::max(0, room)));
        notifyParent(edit, EN_MAXTEXT);
        // The parent handles EN_MAXTEXT before notifyParent returns and may destroy the edit, so
        // the state is looked up again.
        if ((state = stateOf(edit)) == nullptr) {
            return false;
        }
    }
    // Room for the result first: a string that grows frees its old block
    // unwiped.
    std::string changed;
    const WipedOnExit changedWiped(changed);
    changed.reserve(state->text.size() + insert.size());
    changed = state->text;
    changed.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), insert);
    if (!(styleOf(edit) & ES_AUTOHSCROLL)) {
        // The copy carries the font and password character, so the candidate text is measured as
        // it would be shown. Its own text is wiped before the assignment, which may move to a new
        // block.
        EditState trial = *state;
        const WipedOnExit trialWiped(trial.text);
        wipe(trial.text);
        trial.text = changed;
        const Measure measure(trial);
        if (measure.width(shownText(trial), 0, static_cast<int>(changed.size())) >
            visibleWidth(edit)) {
            MessageBeep(0);
            return false;
        }
    }
    // Nothing to insert and nothing selected leaves the text as it is, without EN_UPDATE or
    // EN_CHANGE. The beep tells of typed input that the limit cut down to nothing.
    if (insert.empty() && start == end) {
        if (!typed.empty()) {
            MessageBeep(0);
        }
        return false;
    }
    replaceText(*state, changed);
    placeCaret(edit, *state, start + static_cast<int>(insert.size()), false);
    // Notifications come last: the parent's handler may destroy the edit, so state must not be
    // used after them.
    notifyParent(edit, EN_UPDATE);
    notifyParent(edit, EN_CHANGE);
    return true;
}

// Without a selection, moves the anchor one character in direction and lets replaceSelection
// remove the range. Backspace at caret 3 puts the anchor at 2 and removes character 2. At either
// end of the text nothing happens.
void deleteNext(HWND edit, EditState& state, int direction) {
    if (selectionStart(state) == selectionEnd(state)) {
        const int other = state.caret + direction;
        if (other < 0 || other > length(state)) {
            return;
        }
        state.anchor = other;
    }
    replaceSelection(edit, std::string());
}

LRESULT keyDown(HWND edit, EditState& state, WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // Left or Right without Shift first collapses a selection to that side instead of stepping:
    // with 2 to 5 selected, Left goes to 2 and Right to 5.
    const bool collapse = !shift && selectionStart(state) != selectionEnd(state);
    switch (key) {
        case VK_LEFT:
            placeCaret(edit, state, collapse ? selectionStart(state) : state.caret - 1, shift);
            return 0;
        case VK_RIGHT:
            placeCaret(edit, state, collapse ? selectionEnd(state) : state.caret + 1, shift);
            return 0;
        case VK_HOME:
            placeCaret(edit, state, 0, shift);
            return 0;
        case VK_END:
            placeCaret(edit, state, length(state), shift);
            return 0;
        case VK_DELETE:
            deleteNext(edit, state, 1);
            return 0;
        default:
            return 0;
    }
}

LRESULT character(HWND edit, EditState& state, WPARAM code) {
    const unsigned char c = static_cast<unsigned char>(code);
    if (c == '\b') {
        deleteNext(edit, state, -1);
    } else if (c >= 0x20 && c != 0x7F) {
        replaceSelection(edit, std::string(1, static_cast<char>(c)));
    }
    return 0;
}

// A start of 0xFFFF drops the selection and leaves the caret where it is. Otherwise both ends are
// cut to the text's length, so start 0 with end 0xFFFF selects everything.
LRESULT setSelection(HWND edit, EditState& state, LPARAM lParam) {
    const WORD start = LOWORD(lParam);
    const WORD end = HIWORD(lParam);
    if (start == 0xFFFF) {
        state.anchor = state.caret;
    } else {
        state.anchor = std::min<int>(start, length(state));
        state.caret = std::min<int>(end, length(state));
    }
    scrollToCaret(edit, state);
    redraw(edit);
    return TRUE;
}

LRESULT setText(HWND edit, EditState& state, LPARAM lParam) {
    const LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
    // A null pointer sets an empty text.
    replaceText(state, text != nullptr ? text : "");
    state.caret = state.anchor = state.scroll = 0;
    redraw(edit);
    notifyParent(edit, EN_UPDATE);
    notifyParent(edit, EN_CHANGE);
    return TRUE;
}

// At most size - 1 characters and the terminator are written: "abcdef" with size 5 gives "abcd"
// and returns 4.
LRESULT copyText(const EditState& state, WPARAM size, LPARAM buffer) {
    if (size == 0 || buffer == 0) {
        return 0;
    }
    LPSTR target = reinterpret_cast<LPSTR>(buffer);
    lstrcpyn(target, state.text.c_str(), size);
    return lstrlen(target);
}

void paint(HWND edit) {
    PAINTSTRUCT paintInfo;
    const HDC dc = BeginPaint(edit, &paintInfo);
    const EditState* state = stateOf(edit);
    if (!dc || state == nullptr) {
        // BeginPaint needs its EndPaint on this path as well.
        EndPaint(edit, &paintInfo);
        return;
    }
    RECT client;
    GetClientRect(edit, &client);
    paintControlBackground(edit, dc, client, CTLCOLOR_EDIT);
    const HGDIOBJ previous = SelectObject(dc, fontOrDefault(state->font));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    const std::string shown = shownText(*state);
    const Measure measure(*state);
    const int top = std::max(0, (client.bottom - metrics.tmHeight) / 2);
    // The x of a character index; indexes scrolled out on the left are drawn at the margin.
    const auto xOf = [&](int index) {
        return margin + measure.width(shown, state->scroll, std::max(index, state->scroll));
    };
    const int count = length(*state) - state->scroll;
    TextOut(dc, margin, top, shown.data() + state->scroll, count);
    const bool showSelection = state->focused;
    const int start = std::max(selectionStart(*state), state->scroll);
    const int end = selectionEnd(*state);
    // The whole text is already drawn; the selected part is painted over it as a band with its
    // characters again in the highlight colour. With scroll 3 and characters 1 to 5 selected, the
    // band starts at the margin and covers characters 3 to 5.
    if (showSelection && start < end) {
        const RECT band = gdi::makeRect(xOf(start), top, xOf(end), top + metrics.tmHeight);
        fillColour(dc, band, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOut(dc, band.left, top, shown.data() + start, end - start);
    }
    // The caret is a one-pixel bar drawn as part of the painting, so moving it takes a redraw.
    if (state->focused && IsWindowEnabled(edit)) {
        const int x = xOf(state->caret);
        fillColour(dc, gdi::makeRect(x, top, x + 1, top + metrics.tmHeight),
                   GetSysColor(COLOR_WINDOWTEXT));
    }
    SelectObject(dc, previous);
    EndPaint(edit, &paintInfo);
}

LRESULT mouse(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    EditState* state = stateOf(edit);
    if (state == nullptr) {
        return 0;
    }
    // Signed, since during a capture the mouse can be left of the window: 0xFFFB is -5, not 65531.
    const int x = static_cast<std::int16_t>(LOWORD(lParam));
    switch (message) {
        case WM_LBUTTONDOWN:
            SetFocus(edit);
            // SetFocus sends messages whose handlers may destroy this edit or move the focus on; a
            // drag starts only if neither happened.
            if ((state = stateOf(edit)) == nullptr || GetFocus() != edit) {
                return 0;
            }
            SetCapture(edit);
            placeCaret(edit, *state, characterAt(*state, x), (wParam & MK_SHIFT) != 0);
            return 0;
        case WM_MOUSEMOVE:
            // The capture marks a drag in progress; moves without it leave the selection alone.
            if (GetCapture() == edit) {
                placeCaret(edit, *state, characterAt(*state, x), true);
            }
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == edit) {
                ReleaseCapture();
            }
            return 0;
        default:
            return 0;
    }
}

LRESULT create(HWND edit, const CREATESTRUCT& create) {
    EditState& state = edits[edit.value()];
    // Resets an entry that may remain from an earlier window with the same handle value.
    state = EditState{};
    state.text = create.lpszName != nullptr ? create.lpszName : "";
    if (create.style & ES_PASSWORD) {
        state.passwordChar = '*';
    }
    return 0;
}

LRESULT setFocused(HWND edit, EditState& state, bool focused) {
    state.focused = focused;
    // Losing the focus ends a drag, so later moves no longer extend the selection.
    if (!focused && GetCapture() == edit) {
        ReleaseCapture();
    }
    redraw(edit);
    notifyParent(edit, focused ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

LRESULT editMessage(HWND edit, EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint(edit);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the painting fills the background
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETFONT:
            state.font = HFONT(HGDIOBJ(wParam));
            if (lParam) {
                redraw(edit);
            }
            return 0;
        case WM_GETFONT:
            return state.font.value();
        case WM_SETTEXT:
            return setText(edit, state, lParam);
        case WM_GETTEXT:
            return copyText(state, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return length(state);
        case WM_KEYDOWN:
            return keyDown(edit, state, wParam);
        case WM_CHAR:
            return character(edit, state, wParam);
        case WM_SETFOCUS:
            return setFocused(edit, state, true);
        case WM_KILLFOCUS:
            return setFocused(edit, state, false);
        // The text colour and the caret depend on whether the window is enabled.
        case WM_ENABLE:
            redraw(edit);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            return mouse(edit, message, wParam, lParam);
        case EM_GETSEL:
            return MAKELPARAM(static_cast<WORD>(selectionStart(state)),
                              static_cast<WORD>(selectionEnd(state)));
        case EM_SETSEL:
            return setSelection(edit, state, lParam);
        case EM_LIMITTEXT:
            // Zero asks for the largest limit. Text already longer than the new limit is kept.
            state.limit = wParam != 0 ? wParam : largestLimit;
            return 0;
        case EM_SETPASSWORDCHAR:
            state.passwordChar = static_cast<char>(wParam);
            // The shown widths change with the password character, so the view is worked out
            // afresh from the start. A character of 0 shows the text itself.
            state.scroll = 0;
            scrollToCaret(edit, state);
            redraw(edit);
            return 0;
        case EM_GETPASSWORDCHAR:
            return static_cast<unsigned char>(state.passwordChar);
        default:
            return DefWindowProc(edit, message, wParam, lParam);
    }
}

}  // namespace

// State exists only between WM_CREATE and WM_DESTROY; messages outside that span go to
// DefWindowProc.
LRESULT editProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        return create(edit, *reinterpret_cast<const CREATESTRUCT*>(lParam));
    }
    if (message == WM_DESTROY) {
        if (EditState* state = stateOf(edit)) {
            // Erasing the entry would free the string's memory without clearing it, so the wipe
            // comes first.
            wipe(state->text);
        }
        edits.erase(edit.value());
        return 0;
    }
    EditState* state = stateOf(edit);
    if (state == nullptr) {
        return DefWindowProc(edit, message, wParam, lParam);
    }
    return editMessage(edit, *state, message, wParam, lParam);
}

// Wipes and drops the state of all edits but destroys no windows; one that still exists is then
// handled by DefWindowProc alone.
void clearEdits() {
    for (auto& entry : edits) {
        wipe(entry.second.text);
    }
    edits.clear();
}

}  // namespace user
