// Basic types of the platform API: sized integers with their familiar names,
// typed handles, and the small records that every section shares.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint16_t;
using BOOL = int;
using LONG = std::int32_t;
using LONG_PTR = std::intptr_t;
using WPARAM = std::uint16_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using ATOM = std::uint16_t;
using COLORREF = std::uint32_t;
using HFILE = int;

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr HFILE HFILE_ERROR = -1;

// A handle is a small number into a table that the platform layer owns.
// Zero is "none"; a stale or foreign number is refused by the call it is
// handed to, never dereferenced.
template <class Tag>
class Handle {
public:
    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) {}
    constexpr explicit Handle(std::uint16_t value) : value_(value) {}
    constexpr std::uint16_t value() const { return value_; }
    constexpr explicit operator bool() const { return value_ != 0; }
    constexpr bool operator!() const { return value_ == 0; }
    friend constexpr bool operator==(Handle, Handle) = default;

private:
    std::uint16_t value_ = 0;
};

// Drawing objects share one table, so each converts to the generic HGDIOBJ
// and back (the way back is explicit, as after SelectObject).
struct GdiObjectTag {};
using HGDIOBJ = Handle<GdiObjectTag>;

template <class Tag>
class GdiHandle : public Handle<Tag> {
public:
    using Handle<Tag>::Handle;
    constexpr explicit GdiHandle(HGDIOBJ object) : Handle<Tag>(object.value()) {}
    constexpr operator HGDIOBJ() const { return HGDIOBJ(this->value()); }
};

using HWND = Handle<struct WindowTag>;
using HDC = Handle<struct DeviceContextTag>;
using HINSTANCE = Handle<struct InstanceTag>;
using HGLOBAL = Handle<struct GlobalTag>;
using HLOCAL = Handle<struct LocalTag>;
using HRSRC = Handle<struct ResourceInfoTag>;
using HICON = Handle<struct IconTag>;
using HCURSOR = Handle<struct CursorTag>;
using HMENU = Handle<struct MenuTag>;
using HBITMAP = GdiHandle<struct BitmapTag>;
using HBRUSH = GdiHandle<struct BrushTag>;
using HPALETTE = GdiHandle<struct PaletteTag>;
using HFONT = GdiHandle<struct FontTag>;
using HRGN = GdiHandle<struct RegionTag>;

// Procedure types. MakeProcInstance hands back a FARPROC; callers cast it to
// the procedure type they made it from, as of old.
using FARPROC = void (*)();
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(int code, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);

struct POINT {
    std::int16_t x;
    std::int16_t y;
};

struct RECT {
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
};

struct SIZE {
    std::int16_t cx;
    std::int16_t cy;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

constexpr WORD LOWORD(LPARAM value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(LPARAM value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(WORD value) { return static_cast<BYTE>(value & 0xFF); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Resource names: an integer id rides in a pointer's value, as of old.
inline LPCSTR MAKEINTRESOURCE(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF;
}
