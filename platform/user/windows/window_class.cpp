/*
 * Keeps the window classes in one registry, the system's and the program's together. Both kinds go
 * through addClass, which checks a description, copies its fields and hands out an atom. The
 * system classes are registered on the first findClass or RegisterClass, so their names are taken
 * before the program can claim them. Window records point at the entries here, which is why
 * UnregisterClass refuses while a window still uses the class; clearClasses drops everything
 * without that check.
 */
#include "platform/user/windows/window_class.h"

#include <memory>
#include <vector>

#include "platform/faults.h"
#include "platform/kernel/kernel.h"
#include "platform/user/controls/system_classes.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

constexpr ATOM firstAtom = 0xC000;

struct ClassRegistry {
    // Held by pointer so that a class keeps its address while the vector grows.
    std::vector<std::unique_ptr<WindowClass>> classes;
    // Atoms are not reused after a class is removed. After 0xFFFF the 16-bit counter wraps to 0,
    // which addClass takes as "none left".
    ATOM nextAtom = firstAtom;
    bool systemClassesRegistered = false;
};

ClassRegistry registry;

WindowClass* lookup(LPCSTR name) {
    // A number passed in place of a name is turned away before lstrcmpi could read it as an
    // address.
    if (name == nullptr || IS_INTRESOURCE(name)) {
        return nullptr;
    }
    for (const auto& candidate : registry.classes) {
        if (lstrcmpi(candidate->name.c_str(), name) == 0) {
            return candidate.get();
        }
    }
    return nullptr;
}

void ensureSystemClasses() {
    if (!registry.systemClassesRegistered) {
        // Set before the call, so a findClass reached from registerSystemClasses does not start
        // the registration again.
        registry.systemClassesRegistered = true;
        registerSystemClasses();
    }
}

ATOM addClass(const WNDCLASS& description, bool system) {
    if (description.lpfnWndProc == nullptr || description.lpszClassName == nullptr ||
        IS_INTRESOURCE(description.lpszClassName) || description.lpszClassName[0] == '\0' ||
        description.cbClsExtra < 0 || description.cbWndExtra < 0 ||
        lookup(description.lpszClassName) != nullptr || registry.nextAtom == 0) {
        return 0;
    }
    auto entry = std::make_unique<WindowClass>();
    entry->atom = registry.nextAtom++;
    entry->name = description.lpszClassName;
    entry->style = description.style;
    entry->procedure = description.lpfnWndProc;
    entry->classExtraBytes = description.cbClsExtra;
    entry->windowExtraBytes = description.cbWndExtra;
    entry->instance = description.hInstance;
    entry->icon = description.hIcon;
    entry->cursor = description.hCursor;
    entry->background = description.hbrBackground;
    entry->system = system;
    registry.classes.push_back(std::move(entry));
    return registry.classes.back()->atom;
}

}  // namespace

const WindowClass* findClass(LPCSTR name) {
    ensureSystemClasses();
    return lookup(name);
}

ATOM registerSystemClass(const WNDCLASS& windowClass) {
    return addClass(windowClass, true);
}

void clearClasses() {
    registry = ClassRegistry{};
}

}  // namespace user

using namespace user;

ATOM RegisterClass(const WNDCLASS* windowClass) {
    if (windowClass == nullptr) {
        return 0;
    }
    // Done before the injected failure, so that a failed call still leaves the system classes
    // registered.
    ensureSystemClasses();
    if (platform::injectFailure(platform::Fault::RegisterClass)) {
        return 0;
    }
    return addClass(*windowClass, false);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    WindowClass* windowClass = lookup(className);
    if (windowClass == nullptr || windowClass->system || windowsOfClassExist(windowClass)) {
        return FALSE;
    }
    std::erase_if(registry.classes, [&](const auto& entry) { return entry.get() == windowClass; });
    return TRUE;
}

// The name in the result points into the registry and is good only until the class is removed.
BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
    const WindowClass* windowClass = findClass(className);
    if (windowClass == nullptr || out == nullptr) {
        return FALSE;
    }
    *out = WNDCLASS{windowClass->style,
                    windowClass->procedure,
                    windowClass->classExtraBytes,
                    windowClass->windowExtraBytes,
                    windowClass->instance,
                    windowClass->icon,
                    windowClass->cursor,
                    windowClass->background,
                    nullptr,
                    windowClass->name.c_str()};
    return TRUE;
}

int GetClassName(HWND window, LPSTR buffer, int size) {
    const Window* record = findWindow(window);
    if (record == nullptr || buffer == nullptr || size <= 0) {
        return 0;
    }
    // Cuts the name to size - 1 characters and a terminator: "Button" with size 4 gives "But" and
    // returns 3.
    lstrcpyn(buffer, record->windowClass->name.c_str(), size);
    return lstrlen(buffer);
}
