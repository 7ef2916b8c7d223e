// The saver window's module-level state: what the window owns while it runs
// and the flags its tick handling, the sequencer and the calendar share.
#pragma once

#include <cstdint>

#include "images/picture.h"
#include "platform/win.h"

struct SaverState {
    // Timer ticks (50 ms each) still to pass before the next slide step.
    std::int32_t TickCountdown;
    std::int16_t logoShown = 1;  // the erase at start shows the logo first
    std::int16_t sequencerBusy;  // also tells the fit the saver screen from the preview
    std::int16_t calendarBrowsed;
    std::int16_t calendarFollowsToday;
    std::int16_t randomEffects;
    HWND imageListBox;
    HGLOBAL builtInSoundHandle;
    const void* builtInSound;  // the locked "Sound" resource, played from memory
    Picture logoPicture;
    Picture panelPicture;
    HDC panelWorkDC;  // full-screen surface through which the panel reaches the screen
    HBITMAP panelWorkBitmap;
    HBITMAP panelWorkSavedBitmap;
    WNDPROC previousSaverProc;
    UINT timer;  // what SetTimer returned; 0 when no timer runs

    void reset();
};

extern SaverState saver;

constexpr UINT saverTimerId = 200;

// TickCountdown from milliseconds: divided by 10, then by 5, each truncating
// toward zero. The window is not used.
void setCountdown(HWND window, std::int32_t milliseconds);
