#include "engine/saver_window.h"

#include <climits>

#include "calendar/calendar_keys.h"
#include "calendar/calendar_panel.h"
#include "calendar/shown_date.h"
#include "calendar/today.h"
#include "engine/image_list.h"
#include "engine/random_numbers.h"
#include "engine/saver_state.h"
#include "engine/slide_sequencer.h"
#include "engine/transitions.h"
#include "images/logo_picture.h"
#include "resources/artwork.h"
#include "settings/settings_store.h"
#include "settings/settings_strings.h"
#include "shell/app_globals.h"
#include "shell/password_dialogs.h"
#include "shell/saver_fallback.h"

namespace {

constexpr DWORD imageListBoxStyle = WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY;
constexpr std::int32_t logoMilliseconds = 1000;
constexpr std::int32_t emptyListMilliseconds = 2000;

void readTodayAsShown() {
    readToday(shownDate.shownYear, shownDate.shownMonth, shownDate.shownDay);
}

// Keys the calendar does not take reach this procedure through
// previousSaverProc.
void putCalendarKeysInFront(HWND window) {
    const FARPROC keys =
        MakeProcInstance(reinterpret_cast<FARPROC>(calendarKeyProc), app.appInstance);
    if (keys == nullptr) {
        return;
    }
    saver.previousSaverProc = reinterpret_cast<WNDPROC>(GetWindowLong(window, GWL_WNDPROC));
    SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(keys));
}

void removeCalendarKeys(HWND window) {
    if (saver.previousSaverProc == nullptr) {
        return;
    }
    const LONG_PTR keys =
        SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(saver.previousSaverProc));
    FreeProcInstance(reinterpret_cast<FARPROC>(keys));
    saver.previousSaverProc = nullptr;
}

void loadBuiltInSound() {
    const HRSRC found = FindResource(app.appInstance, builtInSoundName, waveResourceType);
    if (!found) {
        return;
    }
    saver.builtInSoundHandle = LoadResource(app.appInstance, found);
    if (saver.builtInSoundHandle) {
        saver.builtInSound = LockResource(saver.builtInSoundHandle);
    }
}

void createImageListBox(HWND window) {
    saver.imageListBox = CreateWindow("listbox", "", imageListBoxStyle, 0, 0, 0, 0, window,
                                      controlIdMenu(imageListBoxId), app.appInstance, nullptr);
}

// A memory context holding a black compatible bitmap of that size; the
// context's first bitmap comes back through savedBitmap.
HDC createBlackSurface(HDC screen, int width, int height, HBITMAP& bitmap, HBITMAP& savedBitmap) {
    const HDC surface = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, width, height);
    savedBitmap = HBITMAP(SelectObject(surface, bitmap));
    PatBlt(surface, 0, 0, width, height, BLACKNESS);
    return surface;
}

SIZE clientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{static_cast<std::int16_t>(client.right - client.left),
                static_cast<std::int16_t>(client.bottom - client.top)};
}

void createPanelWorkSurface(HDC screen, SIZE client) {
    saver.panelWorkDC = createBlackSurface(screen, client.cx, client.cy, saver.panelWorkBitmap,
                                           saver.panelWorkSavedBitmap);
}

void createSurfaces(HWND window, HDC screen) {
    const SIZE client = clientSize(window);
    Picture& panel = saver.panelPicture;
    placePanel(panel, client.cx, client.cy);
    panel.dc =
        createBlackSurface(screen, panel.width, panel.height, panel.bitmap, panel.savedBitmap);
    createPanelWorkSurface(screen, client);
}

LRESULT onCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SetErrorMode(SEM_FAILCRITICALERRORS);
    // The password prompt shown over the saver gets the dialogs' 3-D look.
    Ctl3dRegister(app.appInstance);
    Ctl3dAutoSubclass(app.appInstance);
    readTodayAsShown();
    putCalendarKeysInFront(window);
    loadStrings();
    // Defaults for a file that cannot be read would run unprotected: the
    // window is not made, and the shell says why.
    if (readSettings() < 0 || holdSaverPassword() < 0) {
        return -1;
    }
    loadBuiltInSound();
    loadLogoPicture(window, logoBitmapId, saver.logoPicture);
    createImageListBox(window);
    fillImageList(saver.imageListBox, settings.imageDirectory);
    if (settings.numberOfSelections == 0) {
        settings.imageDisplay = 0;
    }
    saver.randomEffects = settings.imageEffects == effectRandom ? 1 : 0;
    seedRandom(LOWORD(GetCurrentTime()));
    saver.calendarFollowsToday = 1;
    layoutPanel(window);
    const HDC screen = GetDC(window);
    if (!screen) {
        return 0;
    }
    createSurfaces(window, screen);
    saver.timer = SetTimer(window, saverTimerId, saverTimerPeriod, nullptr);
    ReleaseDC(window, screen);
    return saverFallbackProc(window, message, wParam, lParam);
}

void releasePanelWorkSurface() {
    if (saver.panelWorkSavedBitmap) {
        SelectObject(saver.panelWorkDC, saver.panelWorkSavedBitmap);
    }
    if (saver.panelWorkBitmap) {
        DeleteObject(saver.panelWorkBitmap);
    }
    if (saver.panelWorkDC) {
        DeleteDC(saver.panelWorkDC);
    }
    saver.panelWorkSavedBitmap = HBITMAP();
    saver.panelWorkBitmap = HBITMAP();
    saver.panelWorkDC = HDC();
}

LRESULT onDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Ctl3dUnregister(app.appInstance);
    removeCalendarKeys(window);
    sndPlaySound(nullptr, 0);
    if (saver.builtInSound != nullptr) {
        GlobalUnlock(saver.builtInSoundHandle);
        saver.builtInSound = nullptr;
    }
    releasePicture(sequencer.slidePicture);
    releasePicture(saver.logoPicture);
    // releasePicture leaves the panel's context to its creator.
    const HDC panelDC = saver.panelPicture.dc;
    releasePicture(saver.panelPicture);
    if (panelDC) {
        DeleteDC(panelDC);
    }
    releasePanelWorkSurface();
    if (saver.builtInSoundHandle) {
        FreeResource(saver.builtInSoundHandle);
        saver.builtInSoundHandle = HGLOBAL();
    }
    if (saver.timer) {
        KillTimer(window, saverTimerId);
        saver.timer = 0;
    }
    return saverFallbackProc(window, message, wParam, lParam);
}

// The screen changed size under the saver: the calendar's strip, its work
// surface and the logo follow the new client area at once, the slideshow
// from its next picture, which is fitted to it.
LRESULT onSize(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const HDC screen = saver.panelWorkDC ? GetDC(window) : HDC();
    if (screen) {
        const SIZE client = clientSize(window);
        releasePanelWorkSurface();
        createPanelWorkSurface(screen, client);
        placePanel(saver.panelPicture, client.cx, client.cy);
        placeLogoPicture(window, saver.logoPicture);
        ReleaseDC(window, screen);
    }
    return saverFallbackProc(window, message, wParam, lParam);
}

LRESULT onEraseBackground(HWND window) {
    saver.logoShown = 1;
    fillWindowBlack(window, BLACKNESS);
    plainCopy(window, saver.logoPicture);
    setCountdown(window, logoMilliseconds);
    return 0;
}

// Skips, not even counting down or drawing the calendar, while a step runs;
// else redraws the calendar once the logo is gone, counts down and steps once
// the countdown has run out.
LRESULT onTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (saver.sequencerBusy) {
        return saverFallbackProc(window, message, wParam, lParam);
    }
    if (!saver.logoShown && settings.calendar) {
        if (saver.calendarFollowsToday) {
            readTodayAsShown();
        }
        drawPanel(window);
        showPanel(window);
    }
    const std::int32_t remaining = saver.TickCountdown;
    // The count keeps falling while a transition runs; held at its lowest
    // value, as a wrap to the highest would stall the slideshow for years.
    if (saver.TickCountdown > INT32_MIN) {
        --saver.TickCountdown;
    }
    if (remaining > 0) {
        return saverFallbackProc(window, message, wParam, lParam);
    }
    saver.sequencerBusy = 1;
    if (saver.calendarBrowsed) {
        saver.calendarBrowsed = 0;
        saver.calendarFollowsToday = 1;
    }
    // Its pause (or the logo's) is over: the list without pictures is
    // passed over.
    if (imageFiles.imageCount == 0) {
        passOverList();
    }
    if (imageFiles.imageCount > 0) {
        if (saver.logoShown) {
            saver.logoShown = 0;
            fillWindowBlack(window, BLACKNESS);
        }
        stepSlideSequencer(window);
    } else {
        showEmptyList(window);
    }
    saver.sequencerBusy = 0;
    return saverFallbackProc(window, message, wParam, lParam);
}

}  // namespace

void showEmptyList(HWND window) {
    fillWindowBlack(window, BLACKNESS);
    setCountdown(window, emptyListMilliseconds);
}

void fillWindowBlack(HWND window, DWORD rop) {
    const HDC dc = GetDC(window);
    if (!dc) {
        return;
    }
    RECT client{};
    GetClientRect(window, &client);
    PatBlt(dc, 0, 0, client.right - client.left, client.bottom - client.top, rop);
    ReleaseDC(window, dc);
}

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return onCreate(window, message, wParam, lParam);
        case WM_DESTROY:
            return onDestroy(window, message, wParam, lParam);
        case WM_ERASEBKGND:
            return onEraseBackground(window);
        case WM_SIZE:
            return onSize(window, message, wParam, lParam);
        case WM_TIMER:
            return onTimer(window, message, wParam, lParam);
        default:
            return saverFallbackProc(window, message, wParam, lParam);
    }
}
