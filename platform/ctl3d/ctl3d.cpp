/*
 * Keeps the registration count and the subclassing flag that together decide whether dialogs get
 * the look. Registering comes first: Ctl3dAutoSubclass refuses while the count is 0.
 */
#include "platform/ctl3d/ctl3d.h"

#include "platform/ctl3d/ctl3d_look.h"
#include "platform/user/user.h"

namespace ctl3d {

namespace {

struct Ctl3dState {
    int registrations = 0;
    bool autoSubclass = false;
};

Ctl3dState state;

}  // namespace

bool lookActive() {
    return state.registrations > 0 && state.autoSubclass;
}

int registrations() {
    return state.registrations;
}

void reset() {
    state = Ctl3dState{};
}

}  // namespace ctl3d

BOOL Ctl3dRegister(HINSTANCE) {
    ++ctl3d::state.registrations;
    return TRUE;
}

BOOL Ctl3dUnregister(HINSTANCE) {
    if (ctl3d::state.registrations == 0) {
        return FALSE;
    }
    if (--ctl3d::state.registrations == 0) {
        // The last unregistration also drops the request, so a later registration must ask for
        // subclassing again before the look returns.
        ctl3d::state.autoSubclass = false;
    }
    return TRUE;
}

BOOL Ctl3dAutoSubclass(HINSTANCE) {
    if (ctl3d::state.registrations == 0) {
        return FALSE;
    }
    ctl3d::state.autoSubclass = true;
    return TRUE;
}

BOOL Ctl3dColorChange() {
    // The null window handle stands for all windows, not a single one.
    InvalidateRect(HWND(), nullptr, TRUE);
    return TRUE;
}
