#include "engine/slide_sequencer.h"

#include <algorithm>
#include <iterator>

#include "calendar/today.h"
#include "engine/collection_change.h"
#include "engine/image_list.h"
#include "engine/random_numbers.h"
#include "engine/saver_state.h"
#include "engine/saver_window.h"
#include "engine/transitions.h"
#include "images/load_picture.h"
#include "settings/option_tables.h"
#include "settings/settings_store.h"

SlideSequencer sequencer;

void SlideSequencer::reset() {
    *this = SlideSequencer{};
}

namespace {

constexpr int drawnEffectCount = effectImplode - effectHorizontalCrush + 1;

constexpr UINT soundFromMemory = SND_ASYNC | SND_NODEFAULT | SND_MEMORY;
constexpr UINT soundFromFile = SND_ASYNC | SND_NODEFAULT;

using Transition = std::int16_t (*)(HWND, const Picture&, std::int16_t);

Picture& slide() {
    return sequencer.slidePicture;
}

// The collection to list after the last picture, or -1 to repeat the list.
int collectionAfterWrap() {
    int count = std::min<int>(settings.numberOfCollections, maxCollections);
    if (count <= 0) {
        return -1;
    }
    int current = settings.currentCollection;
    switch (settings.imageChanges) {
        case changeSequentially:
            return nextCollectionInOrder(current, count);
        case changeRandomly:
            return otherCollection(current, count, nextRandom());
        case changeDaily:
        case changeWeekly:
        case changeMonthly: {
            std::int32_t year = 0;
            std::int16_t month = 0;
            std::int16_t day = 0;
            std::int32_t today = readToday(year, month, day);
            return collectionForPeriod(
                periodsSinceDayZero(settings.imageChanges, year, month, today), count);
        }
        default:
            return -1;
    }
}

bool atEndOfList() {
    bool endOfSelection =
        settings.imageDisplay != 0 && sequencer.slideIndex == settings.numberOfSelections;
    // imageCount never exceeds the list; the second bound only keeps a stray
    // index inside both tables.
    return endOfSelection || sequencer.slideIndex >= imageFiles.imageCount ||
           sequencer.slideIndex >= maxImages;
}

// A list that showed nothing is read again even when the collection stays,
// so pictures copied in meanwhile appear.
void wrapList(bool readAgain) {
    int next = collectionAfterWrap();
    if (next >= 0) {
        settings.currentCollection = static_cast<std::int16_t>(next);
        fillImageList(saver.imageListBox, collectionDirectory(settings.collections[next]));
    } else if (readAgain) {
        char directory[pathSize];
        copyText(directory, settings.imageDirectory);
        fillImageList(saver.imageListBox, directory);
    }
    sequencer.slideIndex = 0;
    sequencer.shownInPass = 0;
}

// Decodes nothing in a step that wraps onto a list without pictures, or
// after a pass in which nothing loaded: a broken picture is tried once a
// pass, not once a tick.
int loadNextPicture(HWND window) {
    if (atEndOfList()) {
        const bool showedNothing = !sequencer.shownInPass;
        wrapList(showedNothing);
        if (showedNothing || imageFiles.imageCount == 0) {
            showEmptyList(window);
            return -1;
        }
    }
    int index = sequencer.slideIndex++;
    sequencer.slideName =
        settings.imageDisplay != 0 ? settings.selections[index] : imageFiles.ImageList[index];
    releasePicture(slide());
    char path[pathSize];
    copyText(path, joinPath(settings.imageDirectory, sequencer.slideName));
    if (loadPicture(window, slide(), path, settings.fullScreen, 0) < 0) {
        return -1;
    }
    sequencer.shownInPass = 1;
    if (saver.randomEffects) {
        settings.imageEffects =
            static_cast<std::int16_t>(nextRandom() % drawnEffectCount + effectHorizontalCrush);
    }
    return 0;
}

void startTransition(HWND window) {
    struct Start {
        Transition routine;
        SlideState reveal;
    };
    static constexpr Start starts[] = {
        {horizontalCrush, SlideState::HCrushReveal},   {verticalCrush, SlideState::VCrushReveal},
        {diagonalWipe, SlideState::DiagonalRevealTop}, {explodeRings, SlideState::ExplodeReveal},
        {implodeRings, SlideState::ImplodeReveal},
    };
    int effect = settings.imageEffects;
    if (effect == effectNone) {
        plainCopy(window, slide());
        sequencer.slideState = SlideState::PlainShown;
    } else if (effect >= effectHorizontalCrush && effect <= effectImplode) {
        const Start& start = starts[effect - effectHorizontalCrush];
        start.routine(window, slide(), transitionStart);
        sequencer.slideState = start.reveal;
    }
}

void finishRemoval() {
    releasePicture(slide());
    sequencer.loadPending = 1;
}

void playSlideSound() {
    if (settings.audio) {
        sndPlaySound(static_cast<LPCSTR>(saver.builtInSound), soundFromMemory);
    } else {
        sndPlaySound(soundPathFor(joinPath(settings.imageDirectory, sequencer.slideName)),
                     soundFromFile);
    }
}

// The settings store keeps the row inside the table; the clamp only keeps a
// stray value from reading past it.
std::int32_t pauseMilliseconds() {
    int row = std::clamp<int>(settings.imagePauses, 0, pauseRowCount - 1);
    return PauseTable[row].milliseconds;
}

// The picture is complete: plays its sound, holds it for the pause and goes
// on to nextState.
void startHold(HWND window, SlideState nextState) {
    playSlideSound();
    sequencer.holding = 1;
    sequencer.slideState = nextState;
    setCountdown(window, pauseMilliseconds());
}

void reveal(HWND window, Transition routine, std::int16_t mode, SlideState hold) {
    if (routine(window, slide(), mode)) {
        startHold(window, hold);
    }
}

void advanceWhenDone(HWND window, Transition routine, std::int16_t mode, SlideState next) {
    if (routine(window, slide(), mode)) {
        sequencer.slideState = next;
    }
}

// Once the hold is released, the picture is blackened and the removal
// pattern starts over the black copy.
void removeWhenReleased(HWND window, Transition removal, std::int16_t mode, SlideState next) {
    if (sequencer.holding) {
        return;
    }
    blackenPicture(window, slide());
    removal(window, slide(), mode);
    sequencer.slideState = next;
}

void removeStep(HWND window, Transition routine, std::int16_t mode) {
    if (routine(window, slide(), mode)) {
        finishRemoval();
    }
}

void removePlainPicture(HWND window) {
    if (settings.audio) {
        sndPlaySound(nullptr, 0);
    }
    blackenPicture(window, slide());
    plainCopy(window, slide());
    finishRemoval();
}

// What a step does in each state, in the order of SlideState: the
// transition that draws it, in which mode, and the state that comes next.
enum class Phase : std::uint8_t {
    StartHold,     // the plain picture is shown: hold it
    AwaitRelease,  // the plain picture's hold
    RemovePlain,   // the plain picture goes at once
    Reveal,        // a step of the reveal; the hold follows
    Advance,       // a step of one half of a two-part pattern
    Release,       // the hold: once released, the removal starts
    Remove,        // a step of the removal; the next picture follows
};

struct StateStep {
    Phase phase;
    Transition routine = nullptr;
    std::int16_t mode = transitionStep;
    SlideState next = SlideState::PlainShown;
};

using enum SlideState;
constexpr StateStep stateSteps[] = {
    {.phase = Phase::StartHold, .next = PlainHold},
    {.phase = Phase::AwaitRelease, .next = PlainRemove},
    {.phase = Phase::RemovePlain},
    {Phase::Reveal, horizontalCrush, transitionStep, HCrushHold},
    {Phase::Release, horizontalCrush, transitionStart, HCrushRemove},
    {Phase::Remove, horizontalCrush},
    {Phase::Reveal, verticalCrush, transitionStep, VCrushHold},
    {Phase::Release, verticalCrush, transitionStart, VCrushRemove},
    {Phase::Remove, verticalCrush},
    {Phase::Advance, diagonalWipe, transitionStep, DiagonalRevealRight},
    {Phase::Reveal, diagonalWipe, transitionSecondHalf, DiagonalHold},
    {Phase::Release, diagonalWipe, transitionStart, DiagonalRemoveTop},
    {Phase::Advance, diagonalWipe, transitionStep, DiagonalRemoveRight},
    {Phase::Remove, diagonalWipe, transitionSecondHalf},
    {Phase::Reveal, explodeRings, transitionStep, ExplodeHold},
    // An exploded picture is eaten from the edges inward.
    {Phase::Release, implodeRings, transitionStart, ExplodeRemove},
    {Phase::Remove, implodeRings},
    {Phase::Reveal, implodeRings, transitionStep, ImplodeHold},
    {Phase::Release, implodeRings, transitionStart, ImplodeRemove},
    {Phase::Remove, implodeRings},
};
static_assert(std::size(stateSteps) == static_cast<std::size_t>(ImplodeRemove) + 1);

void runState(HWND window) {
    const StateStep& step = stateSteps[static_cast<std::size_t>(sequencer.slideState)];
    switch (step.phase) {
        case Phase::StartHold:
            startHold(window, step.next);
            break;
        case Phase::AwaitRelease:
            if (!sequencer.holding)
                sequencer.slideState = step.next;
            break;
        case Phase::RemovePlain:
            removePlainPicture(window);
            break;
        case Phase::Reveal:
            reveal(window, step.routine, step.mode, step.next);
            break;
        case Phase::Advance:
            advanceWhenDone(window, step.routine, step.mode, step.next);
            break;
        case Phase::Release:
            removeWhenReleased(window, step.routine, step.mode, step.next);
            break;
        case Phase::Remove:
            removeStep(window, step.routine, step.mode);
            break;
    }
}

void releaseHold() {
    if (!sequencer.holding) {
        return;
    }
    if (!settings.calendar || glideStep(saver.panelPicture)) {
        sequencer.holding = 0;
    }
}

}  // namespace

void passOverList() {
    wrapList(true);
}

int stepSlideSequencer(HWND window) {
    releaseHold();
    if (sequencer.loadPending) {
        if (loadNextPicture(window) < 0) {
            return -1;
        }
        startTransition(window);
        sequencer.loadPending = 0;
    }
    runState(window);
    return 0;
}

void blackenPicture(HWND window, const Picture& picture) {
    HDC screen = GetDC(window);
    if (!screen) {
        return;
    }
    HDC memory = CreateCompatibleDC(screen);
    if (!memory) {
        ReleaseDC(window, screen);
        return;
    }
    HGDIOBJ previous = SelectObject(memory, picture.bitmap);
    if (previous) {
        PatBlt(memory, 0, 0, picture.width, picture.height, BLACKNESS);
        SelectObject(memory, previous);
    }
    DeleteDC(memory);
    ReleaseDC(window, screen);
}

int glideStep(Picture& panel) {
    const RECT& bounds = panel.bounds;
    if (panel.x <= bounds.left || panel.x >= bounds.right) {
        panel.dx = static_cast<std::int16_t>(-panel.dx);
    }
    if (panel.y <= bounds.top || panel.y >= bounds.bottom) {
        panel.dy = static_cast<std::int16_t>(-panel.dy);
    }
    panel.x = static_cast<std::int16_t>(panel.x + panel.dx);
    panel.y = static_cast<std::int16_t>(panel.y + panel.dy);
    bool inside = panel.x > bounds.left && panel.x < bounds.right && panel.y > bounds.top &&
                  panel.y < bounds.bottom;
    return inside ? 0 : 1;
}
