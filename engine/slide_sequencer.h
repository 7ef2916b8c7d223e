// The slide sequencer: the state machine that turns the image list into a
// slideshow. The saver window's tick calls stepSlideSequencer whenever the
// countdown has run out and there are pictures; each step loads the next
// picture and starts its transition, or takes the current picture one step
// further through reveal, hold and removal.
#pragma once

#include <cstdint>

#include "images/picture.h"
#include "platform/win.h"

// Rows of the effect names, as imageEffects holds them.
enum EffectRow : std::int16_t {
    effectNone = 0,
    effectRandom = 1,  // replaced by a drawn effect for every picture
    effectHorizontalCrush = 2,
    effectVerticalCrush = 3,
    effectDiagonal = 4,
    effectExplode = 5,
    effectImplode = 6,
};

enum class SlideState : std::int16_t {
    PlainShown,
    PlainHold,
    PlainRemove,
    HCrushReveal,
    HCrushHold,
    HCrushRemove,
    VCrushReveal,
    VCrushHold,
    VCrushRemove,
    DiagonalRevealTop,
    DiagonalRevealRight,
    DiagonalHold,
    DiagonalRemoveTop,
    DiagonalRemoveRight,
    ExplodeReveal,
    ExplodeHold,
    ExplodeRemove,
    ImplodeReveal,
    ImplodeHold,
    ImplodeRemove,
};

struct SlideSequencer {
    std::int16_t loadPending = 1;  // the next step loads a new picture
    SlideState slideState = SlideState::PlainShown;
    std::int16_t holding;        // the picture is fully shown and being held
    std::int16_t slideIndex;     // the next entry to show, of the image list or the selection
    std::int16_t shownInPass;    // a picture loaded since the list was last started
    const char* slideName = "";  // the list entry of the picture shown; finds its sound
    Picture slidePicture;        // owned; the saver window releases it at destruction

    void reset();
};

extern SlideSequencer sequencer;

// One step. 0, or -1 when the next picture cannot be loaded (loadPending
// stays set and the index has moved on, so the next step tries the next).
// A list that comes to its end without a picture shown, or a wrap onto a
// collection without pictures, is passed over after the pause of an empty
// list: the screen is black meanwhile, and the next step starts a new pass
// of the list that follows, in which a failed picture is tried again.
int stepSlideSequencer(HWND window);

// The list has nothing to show: the list that follows it at a wrap (the next
// collection's, or the same directory's) is read again and starts from its
// first entry.
void passOverList();

// Fills the picture's bitmap with black; size, position and palette stay.
void blackenPicture(HWND window, const Picture& picture);

// Moves the calendar panel one glide step; non-zero when it reached a bound.
int glideStep(Picture& panel);
