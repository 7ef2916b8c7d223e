// A window's fields as GetWindowLong and GetWindowWord show them, its extra
// bytes, and its text.
#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

// A negative offset is refused before the cast would turn it into a huge one. With 4 extra bytes a
// WORD fits at offsets 0 to 2; at 3 it would need 5 bytes.
template <class Value>
bool extraFits(const Window& window, int offset) {
    return offset >= 0 &&
           static_cast<std::size_t>(offset) + sizeof(Value) <= window.extraBytes.size();
}

// The caller must have checked extraFits. Copying bytes lets the offset be unaligned, which a cast
// pointer would not.
template <class Value>
Value readExtra(const Window& window, int offset) {
    Value value{};
    std::memcpy(&value, window.extraBytes.data() + offset, sizeof(Value));
    return value;
}

template <class Value>
Value writeExtra(Window& window, int offset, Value value) {
    const Value previous = readExtra<Value>(window, offset);
    std::memcpy(window.extraBytes.data() + offset, &value, sizeof(Value));
    return previous;
}

}  // namespace

}  // namespace user

using namespace user;

// The GWL_ indexes are negative, so an unknown negative index falls through to the extra bytes,
// where extraFits refuses it. A result of 0 can mean a failure or a stored zero.
LONG_PTR GetWindowLong(HWND handle, int index) {
    const Window* window = findWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    switch (index) {
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(window->procedure);
        case GWL_STYLE:
            return static_cast<LONG>(window->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(window->exStyle);
        default:
            return extraFits<LONG>(*window, index) ? readExtra<LONG>(*window, index) : 0;
    }
}

LONG_PTR SetWindowLong(HWND handle, int index, LONG_PTR value) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    LONG_PTR previous = 0;
    switch (index) {
        case GWL_WNDPROC:
            // A window must keep a procedure to receive messages, so zero leaves the old one in
            // place.
            if (value == 0) {
                return 0;
            }
            previous = reinterpret_cast<LONG_PTR>(window->procedure);
            window->procedure = reinterpret_cast<WNDPROC>(value);
            return previous;
        case GWL_STYLE:
            previous = static_cast<LONG>(window->style);
            // Only the field changes here. frameInsetsOf and isVisibleOnScreen read it afresh at
            // their next call, and nothing is repainted.
            window->style = static_cast<DWORD>(value);
            return previous;
        case GWL_EXSTYLE:
            previous = static_cast<LONG>(window->exStyle);
            window->exStyle = static_cast<DWORD>(value);
            return previous;
        default:
            return extraFits<LONG>(*window, index)
                       ? writeExtra<LONG>(*window, index, static_cast<LONG>(value))
                       : 0;
    }
}

WORD GetWindowWord(HWND handle, int index) {
    const Window* window = findWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    switch (index) {
        case GWW_HINSTANCE:
            return window->instance.value();
        case GWW_HWNDPARENT:
            // One index serves both relations: a child reports its parent, any other window its
            // owner.
            return (isChildWindow(*window) ? window->parent : window->owner).value();
        case GWW_ID:
            return window->id;
        default:
            return extraFits<WORD>(*window, index) ? readExtra<WORD>(*window, index) : 0;
    }
}

WORD SetWindowWord(HWND handle, int index, WORD value) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    // The id is the only named field that can be written here; the other GWW_ indexes are
    // negative, fail extraFits and give 0.
    if (index == GWW_ID) {
        const WORD previous = window->id;
        window->id = value;
        return previous;
    }
    return extraFits<WORD>(*window, index) ? writeExtra<WORD>(*window, index, value) : 0;
}

int GetDlgCtrlID(HWND handle) {
    const Window* window = findWindow(handle);
    return window != nullptr ? window->id : 0;
}

// Sent as a message so that the window's own procedure decides what its text is, including one put
// in place by SetWindowLong.
BOOL SetWindowText(HWND handle, LPCSTR text) {
    if (findWindow(handle) == nullptr) {
        return FALSE;
    }
    return SendMessage(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowText(HWND handle, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0 || findWindow(handle) == nullptr) {
        return 0;
    }
    // Leaves an empty string if the procedure does not answer WM_GETTEXT.
    buffer[0] = '\0';
    // Keeps the count within 16 bits: a size of 70000 is passed on as 65535.
    const int capped = size > 0xFFFF ? 0xFFFF : size;
    return static_cast<int>(SendMessage(handle, WM_GETTEXT, static_cast<WPARAM>(capped),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND handle) {
    return static_cast<int>(SendMessage(handle, WM_GETTEXTLENGTH, 0, 0));
}
