/*
 * Drives the slide sequencer one step at a time and checks its states, the screen, the sounds and
 * the choice of the next list. A test fills the image list and the settings, then calls
 * stepSlideSequencer directly, so nothing waits for the countdown that a step leaves in saver. A
 * step returns 0 when it worked on a picture and -1 when it had none to show; loadPending marks
 * the gap between two slides. Settings, saver, sequencer, cursors, random numbers and image list
 * are globals, which is why the fixture resets them all before setting its own values.
 */
#include "engine/slide_sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calendar/date_arithmetic.h"
#include "engine/collection_change.h"
#include "engine/image_list.h"
#include "engine/random_numbers.h"
#include "engine/saver_state.h"
#include "engine/transitions.h"
#include "platform/faults.h"
#include "platform/gdi/gdi_state.h"
#include "platform/kernel/kernel_state.h"
#include "settings/settings_store.h"
#include "tests/engine/slideshow_screen.h"
#include "tests/platform/sound/wave_images.h"
#include "tests/support/local_time.h"

namespace {

using slideshow_testing::blockBitmapFile;
using slideshow_testing::blockColour;
using slideshow_testing::SlideshowScreen;
using Kind = platform::SoundRequest::Kind;
using testing_support::localTime;

constexpr int screenWidth = 64;  // eight by six blocks
constexpr int screenHeight = 48;

// The members depend on their order: window is taken from screen, which the constructor starts at
// the given local time.
class SlideSequencerTest : public ::testing::Test {
  protected:
    explicit SlideSequencerTest(std::time_t startTime = localTime(2026, 12, 20, 12, 0, 0))
        : screen(screenWidth, screenHeight, startTime) {}

    SlideshowScreen screen;
    HWND window = screen.window();
    // saver.builtInSound points into this vector, so it must live as long as the test and not be
    // resized.
    std::vector<std::uint8_t> builtInWave = testing_support::waveImage({.dataBytes = 64});

    void SetUp() override {
        // The resets come first because they would wipe the values set below. Effects start as
        // none, so a test that wants a transition or random effects has to ask for it.
        settings.reset();
        saver.reset();
        sequencer.reset();
        transitionCursors.reset();
        randomNumbers.reset();
        imageFiles.reset();
        settings.fullScreen = 1;
        settings.imageEffects = effectNone;
        saver.builtInSound = builtInWave.data();
        saver.imageListBox = CreateWindow("listbox", "", WS_CHILD | LBS_SORT, 0, 0, 0, 0, window,
                                          controlIdMenu(1), HINSTANCE(), nullptr);
        saver.sequencerBusy = 1;  // as while the saver's tick steps, so pictures fit the screen
    }

    void TearDown() override {
        // A test may stop in the middle of a slide; its picture is released here while the screen
        // still exists.
        releasePicture(sequencer.slidePicture);
        platform::clearFaults();
    }

    // Every module fresh again within one test.
    void restart() {
        // The picture and the list box go before SetUp, whose resets would lose their handles.
        // Settings made by the test are lost too and have to be made again after this call.
        releasePicture(sequencer.slidePicture);
        DestroyWindow(saver.imageListBox);
        SetUp();
    }

    // Picture files in a folder of drive C: and the list made from them.
    void writePictures(const std::string& folder, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            screen.root().writeFile("c/" + folder + "/" + name,
                                    blockBitmapFile(screenWidth, screenHeight));
        }
    }

    void useList(const std::string& folder, std::initializer_list<const char*> names) {
        // The list is filled by hand in the order given, without reading the folder, so names and
        // order are known to the test. Names added to the folder later count only once the
        // sequencer reads it again.
        writePictures(folder, names);
        copyText(settings.imageDirectory, ("C:\\" + folder).c_str());
        imageFiles.imageCount = 0;
        for (const char* name : names) {
            copyText(imageFiles.ImageList[imageFiles.imageCount++], name);
        }
    }

    // Steps until the current picture is removed; the states after each step.
    std::vector<SlideState> runOneSlide() {
        std::vector<SlideState> states;
        // The step comes before the test of loadPending, which is still set from the previous
        // slide when this begins. A step that loads nothing fails the expectation, so tests that
        // expect a broken picture step by hand. The limit of 10000 keeps a stuck sequencer from
        // looping for ever.
        do {
            EXPECT_EQ(stepSlideSequencer(window), 0);
            states.push_back(sequencer.slideState);
        } while (!sequencer.loadPending && states.size() < 10000);
        return states;
    }

    // The names of the next count pictures shown, one whole slide each.
    std::vector<std::string> namesShown(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            runOneSlide();
            // slideName outlasts the removal of its picture, so it can be read once the slide is
            // over.
            names.push_back(sequencer.slideName);
        }
        return names;
    }

    bool screenIsBlack() {
        std::vector<std::uint32_t> all = screen.pixels();
        return std::all_of(all.begin(), all.end(), [](std::uint32_t p) { return p == 0; });
    }

    bool screenShowsPicture() {
        std::vector<std::uint32_t> all = screen.pixels();
        for (int y = 0; y < screenHeight; ++y) {
            for (int x = 0; x < screenWidth; ++x) {
                // Pixels are stored row by row, so (x, y) is at y * 64 + x.
                if (all[y * screenWidth + x] != blockColour(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }
};

std::string pictureOf(int collection) {
    // Collections 0, 1 and 2 give a.bmp, b.bmp and g.bmp, after alpha, beta and gamma; no other
    // number is valid.
    return std::string(1, "abg"[collection]) + ".bmp";
}

// Runs of equal states: the state and for how many steps it held.
std::vector<std::pair<SlideState, int>> runsOf(const std::vector<SlideState>& states) {
    std::vector<std::pair<SlideState, int>> runs;
    for (SlideState state : states) {
        // Hold, Remove, Remove becomes {Hold, 1}, {Remove, 2}: only neighbours are joined, so a
        // state that came back later would start a run of its own.
        if (!runs.empty() && runs.back().first == state) {
            ++runs.back().second;
        } else {
            runs.push_back({state, 1});
        }
    }
    return runs;
}

TEST_F(SlideSequencerTest, EachEffectWalksItsStatesAndRemovesThePictureWithABlackCopy) {
    using S = SlideState;
    const struct {
        EffectRow effect;
        std::vector<std::pair<SlideState, int>> runs;
    } cases[] = {
        {effectNone, {{S::PlainHold, 1}, {S::PlainRemove, 2}}},
        {effectHorizontalCrush, {{S::HCrushReveal, 2}, {S::HCrushHold, 1}, {S::HCrushRemove, 4}}},
        {effectVerticalCrush, {{S::VCrushReveal, 1}, {S::VCrushHold, 1}, {S::VCrushRemove, 3}}},
        {effectDiagonal,
         {{S::DiagonalRevealTop, 7},
          {S::DiagonalRevealRight, 5},
          {S::DiagonalHold, 1},
          {S::DiagonalRemoveTop, 8},
          {S::DiagonalRemoveRight, 6}}},
        {effectExplode, {{S::ExplodeReveal, 2}, {S::ExplodeHold, 1}, {S::ExplodeRemove, 4}}},
        {effectImplode, {{S::ImplodeReveal, 2}, {S::ImplodeHold, 1}, {S::ImplodeRemove, 4}}},
    };
    useList("pics", {"a.bmp"});
    for (const auto& c : cases) {
        settings.imageEffects = c.effect;
        std::vector<SlideState> states;
        bool shownWhole = false;
        do {
            ASSERT_EQ(stepSlideSequencer(window), 0);
            states.push_back(sequencer.slideState);
            // The whole picture can only be checked while it is held, since the screen is black
            // again when the loop ends.
            if (sequencer.holding) {
                shownWhole = screenShowsPicture();
            }
        } while (!sequencer.loadPending && states.size() < 1000);
        EXPECT_EQ(runsOf(states), c.runs) << "effect " << c.effect;
        EXPECT_TRUE(shownWhole) << "effect " << c.effect;
        EXPECT_TRUE(screenIsBlack()) << "effect " << c.effect;
        // Removal also frees the bitmap, so nothing is held between two slides.
        EXPECT_FALSE(sequencer.slidePicture.bitmap) << "effect " << c.effect;
    }
}

TEST_F(SlideSequencerTest, HoldLastsThePauseAndWithTheCalendarOneGlide) {
    useList("pics", {"a.bmp"});
    settings.imageEffects = effectNone;
    // A pause of 1 second is 1000 / 50 = 20 ticks.
    settings.imagePauses = 2;  // 1 second
    stepSlideSequencer(window);
    EXPECT_EQ(saver.TickCountdown, 20);
    EXPECT_TRUE(sequencer.holding);
    stepSlideSequencer(window);
    EXPECT_EQ(sequencer.slideState, SlideState::PlainRemove);  // calendar off: at once

    settings.calendar = 1;
    // The panel starts at y 2 and moves 2 a step towards the bottom at 10. Neither the removal nor
    // the load that follow moves it, so the count starts from these values.
    saver.panelPicture.bounds = RECT{0, 0, 100, 10};
    saver.panelPicture.x = 50;
    saver.panelPicture.y = 2;
    saver.panelPicture.dy = 2;
    stepSlideSequencer(window);  // removal
    stepSlideSequencer(window);  // the next load
    int holdSteps = 0;
    // The hold ends when the panel reaches a bound. The limit of 100 stops the loop if it never
    // does.
    while (sequencer.slideState == SlideState::PlainHold && holdSteps < 100) {
        stepSlideSequencer(window);
        ++holdSteps;
    }
    EXPECT_EQ(holdSteps, 4);  // y 4, 6, 8, then 10 reaches the bottom
    EXPECT_EQ(saver.panelPicture.y, 10);
}

TEST(GlideStep, TurnsAtABoundAndReportsReachingOne) {
    const struct {
        std::int16_t x, y, dx, dy;
        std::int16_t newX, newY, newDx, newDy;
        int result;
    } cases[] = {
        {50, 2, 0, 2, 50, 4, 0, 2, 0},    // moving down inside
        {50, 8, 0, 2, 50, 10, 0, 2, 1},   // reaches the bottom
        {50, 10, 0, 2, 50, 8, 0, -2, 0},  // turns at the bottom
        {50, 0, 0, -2, 50, 2, 0, 2, 0},   // turns at the top
        {100, 5, 3, 0, 97, 5, -3, 0, 0},  // turns at the right
        {0, 5, 0, 0, 0, 5, 0, 0, 1},      // standing on the left bound
    };
    for (const auto& c : cases) {
        Picture panel{};
        panel.bounds = RECT{0, 0, 100, 10};
        panel.x = c.x;
        panel.y = c.y;
        panel.dx = c.dx;
        panel.dy = c.dy;
        EXPECT_EQ(glideStep(panel), c.result) << c.x << "," << c.y;
        EXPECT_EQ(panel.x, c.newX);
        EXPECT_EQ(panel.y, c.newY);
        EXPECT_EQ(panel.dx, c.newDx);
        EXPECT_EQ(panel.dy, c.newDy);
    }
}

TEST_F(SlideSequencerTest, UnloadablePicturesAreSkippedOnePerStep) {
    useList("pics", {"a.bmp", "bad.bmp", "gone.bmp", "d.bmp"});
    screen.root().writeFile("c/pics/bad.bmp", "BM not a picture");
    screen.root().writeFile("c/pics/gone.bmp", "");
    // The list was filled before the file was deleted, so it still names a picture that is no
    // longer there.
    std::filesystem::remove(screen.root().path() / "c/pics/gone.bmp");
    runOneSlide();
    EXPECT_STREQ(sequencer.slideName, "a.bmp");
    // slideIndex names the next entry and moves on even if loading fails: bad.bmp at 1 leaves 2,
    // gone.bmp leaves 3, and the third step loads d.bmp.
    EXPECT_EQ(stepSlideSequencer(window), -1);
    EXPECT_TRUE(sequencer.loadPending);
    EXPECT_EQ(sequencer.slideIndex, 2);
    EXPECT_EQ(stepSlideSequencer(window), -1);
    EXPECT_EQ(sequencer.slideIndex, 3);
    EXPECT_EQ(stepSlideSequencer(window), 0);
    EXPECT_STREQ(sequencer.slideName, "d.bmp");
    EXPECT_TRUE(screenShowsPicture());
}

// A pass that loads nothing ends in the pause of an empty list, in which
// nothing is decoded, not even a picture fixed meanwhile; the next pass
// tries it again.
TEST_F(SlideSequencerTest, APassThatLoadsNothingRestsAnEmptyListsPauseBeforeTheNext) {
    useList("pics", {"a.bmp", "b.bmp"});
    for (const char* name : {"c/pics/a.bmp", "c/pics/b.bmp"}) {
        screen.root().writeFile(name, "BM not a picture");
    }
    for (int pass = 0; pass < 2; ++pass) {
        // Set to zero so that the 40 found later can only come from the step that ends the pass.
        saver.TickCountdown = 0;
        EXPECT_EQ(stepSlideSequencer(window), -1);
        EXPECT_EQ(stepSlideSequencer(window), -1);
        EXPECT_EQ(saver.TickCountdown, 0) << pass;
        if (pass == 1) {
            // Repaired before the step that wraps: that step must still return -1 and show black,
            // because it only sets the pause. The picture is loaded by the step after it.
            screen.root().writeFile("c/pics/a.bmp", blockBitmapFile(screenWidth, screenHeight));
        }
        EXPECT_EQ(stepSlideSequencer(window), -1);
        EXPECT_EQ(sequencer.slideIndex, 0) << pass;
        EXPECT_EQ(saver.TickCountdown, 2000 / 50) << pass;
        EXPECT_TRUE(screenIsBlack()) << pass;
    }
    EXPECT_EQ(stepSlideSequencer(window), 0);
    EXPECT_STREQ(sequencer.slideName, "a.bmp");
    EXPECT_TRUE(screenShowsPicture());
}

// After a pass in which every picture failed, the list is read from the
// folder again: a picture copied in meanwhile is shown, though the
// collection stays the same.
TEST_F(SlideSequencerTest, APassThatLoadsNothingReadsTheFolderAgain) {
    useList("pics", {"a.bmp", "b.bmp"});
    for (const char* name : {"c/pics/a.bmp", "c/pics/b.bmp"})
        screen.root().writeFile(name, "BM not a picture");
    EXPECT_EQ(stepSlideSequencer(window), -1);
    EXPECT_EQ(stepSlideSequencer(window), -1);
    screen.root().writeFile("c/pics/new.bmp", blockBitmapFile(screenWidth, screenHeight));
    EXPECT_EQ(stepSlideSequencer(window), -1);  // the wrap: the empty list's pause
    // The count was set to 2 by useList, so 3 shows that the folder itself was read again.
    ASSERT_EQ(imageFiles.imageCount, 3);
    // The position of new.bmp in the fresh list is left open; among three names it comes up within
    // three steps, the broken ones costing one each. The name is turned into a string because
    // comparing the array with a literal would compare addresses.
    for (int step = 0; step < 3 && std::string(sequencer.slideName) != "new.bmp"; ++step) {
        saver.TickCountdown = 0;
        stepSlideSequencer(window);
    }
    EXPECT_STREQ(sequencer.slideName, "new.bmp");
    EXPECT_TRUE(screenShowsPicture());
}

// The one picture of the list is broken: it is decoded once a pass, with the
// pause of an empty list between, never on every tick.
TEST_F(SlideSequencerTest, ABrokenOnlyPictureIsNotDecodedOnTheNextTick) {
    useList("pics", {"big.bmp"});
    screen.root().writeFile("c/pics/big.bmp", "BM not a picture");
    EXPECT_EQ(stepSlideSequencer(window), -1);
    screen.root().writeFile("c/pics/big.bmp", blockBitmapFile(screenWidth, screenHeight));
    // The file is good by now, yet this step ends the pass and returns -1 without opening it; only
    // the next one shows it.
    EXPECT_EQ(stepSlideSequencer(window), -1);
    EXPECT_EQ(saver.TickCountdown, 2000 / 50);
    EXPECT_TRUE(screenIsBlack());
    EXPECT_EQ(stepSlideSequencer(window), 0);
    EXPECT_TRUE(screenShowsPicture());
}

TEST_F(SlideSequencerTest, SelectionShowsItsNamesAndSkipsAMissingOne) {
    useList("pics", {"a.bmp", "b.bmp", "c.bmp"});
    // With selections in use the three names here are walked instead of the image list, so b.bmp
    // is in the folder but never comes up.
    settings.imageDisplay = 1;
    copyText(settings.selections[0], "a.bmp");
    copyText(settings.selections[1], "x.bmp");
    copyText(settings.selections[2], "c.bmp");
    settings.numberOfSelections = 3;

    EXPECT_EQ(namesShown(1), std::vector<std::string>{"a.bmp"});
    EXPECT_EQ(stepSlideSequencer(window), -1);                               // x.bmp is not there
    EXPECT_EQ(namesShown(2), (std::vector<std::string>{"c.bmp", "a.bmp"}));  // wrapped at 3
}

TEST_F(SlideSequencerTest, AudioOnSoundsTheBuiltInWaveAndCutsItAtRemoval) {
    useList("pics", {"a.bmp"});
    settings.audio = 1;
    // A reference, so the requests of later steps show up in it.
    auto& requests = screen.backend().requests;
    stepSlideSequencer(window);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, Kind::PlayMemory);
    stepSlideSequencer(window);
    // The load plays, the second step moves to PlainRemove, and the third removes the picture and
    // sends the Stop.
    stepSlideSequencer(window);  // effect None: removal stops the sound
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].kind, Kind::Stop);

    settings.imageEffects = effectHorizontalCrush;
    runOneSlide();
    // One more request for the whole slide: the new wave, with no Stop after it.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].kind, Kind::PlayMemory);  // a transition's removal lets it play on
}

TEST_F(SlideSequencerTest, AudioOffSoundsEachPicturesOwnWaveFile) {
    useList("pics", {"a.bmp", "b.bmp"});
    std::vector<std::uint8_t> wave = testing_support::waveImage({.dataBytes = 8});
    screen.root().writeFile("c/pics/a.wav", std::string(wave.begin(), wave.end()));
    auto& requests = screen.backend().requests;
    namesShown(2);
    ASSERT_EQ(requests.size(), 2u);
    // The wave is looked for beside the picture, under its name with .wav in place of .bmp. For b
    // there is none, and the request is still recorded, as NoFile.
    EXPECT_EQ(requests[0].kind, Kind::PlayFile);
    EXPECT_EQ(requests[0].path, "C:\\pics\\a.wav");
    EXPECT_EQ(requests[1].kind, Kind::NoFile);
    EXPECT_EQ(requests[1].path, "C:\\pics\\b.wav");
}

TEST_F(SlideSequencerTest, RandomEffectsGiveEveryTransitionAndNeverNone) {
    useList("pics", {"a.bmp"});
    settings.imageEffects = effectRandom;
    saver.randomEffects = 1;
    seedRandom(4321);
    std::set<int> effects;
    for (int slide = 0; slide < 60; ++slide) {
        stepSlideSequencer(window);
        // The effect drawn for a slide is written over settings.imageEffects during the load, so
        // it is read after the first step. The fixed seed makes the sixty draws the same on every
        // run.
        effects.insert(settings.imageEffects);
        while (!sequencer.loadPending) {
            stepSlideSequencer(window);
        }
    }
    EXPECT_EQ(effects, (std::set<int>{effectHorizontalCrush, effectVerticalCrush, effectDiagonal,
                                      effectExplode, effectImplode}));
}

TEST_F(SlideSequencerTest, AWholeRunLeaksNothing) {
    useList("pics", {"a.bmp", "b.bmp", "c.bmp"});
    settings.imageEffects = effectRandom;
    saver.randomEffects = 1;
    seedRandom(99);
    settings.audio = 1;
    // The counts are taken after one whole slide, so what the first slide sets up once and keeps
    // is part of them. The 199 slides after it pass the end of the three-picture list many times
    // and must add nothing.
    runOneSlide();
    const int contexts = gdi::liveObjects(gdi::ObjectKind::Context);
    const int bitmaps = gdi::liveObjects(gdi::ObjectKind::Bitmap);
    const int palettes = gdi::liveObjects(gdi::ObjectKind::Palette);
    const int blocks = kernel::liveGlobalBlocks();
    const int files = kernel::liveFiles();
    for (int slide = 1; slide < 200; ++slide) {
        runOneSlide();
    }
    EXPECT_EQ(gdi::liveObjects(gdi::ObjectKind::Context), contexts);
    EXPECT_EQ(gdi::liveObjects(gdi::ObjectKind::Bitmap), bitmaps);
    EXPECT_EQ(gdi::liveObjects(gdi::ObjectKind::Palette), palettes);
    EXPECT_EQ(kernel::liveGlobalBlocks(), blocks);
    EXPECT_EQ(kernel::liveFiles(), files);
}

TEST_F(SlideSequencerTest, BlackenPictureKeepsItsPlaceAndFailsQuietly) {
    useList("pics", {"a.bmp"});
    stepSlideSequencer(window);
    Picture& picture = sequencer.slidePicture;
    // Copies the handles and the position only; the picture itself stays with the sequencer.
    const Picture before = picture;
    platform::failAfter(platform::Fault::GetDC, 0);
    blackenPicture(window, picture);
    platform::clearFaults();
    // With GetDC failing, the bitmap was left as it was, so copying it to the screen again still
    // gives the whole picture.
    plainCopy(window, picture);
    EXPECT_TRUE(screenShowsPicture());

    blackenPicture(window, picture);
    EXPECT_EQ(picture.width, before.width);
    EXPECT_EQ(picture.x, before.x);
    EXPECT_EQ(picture.palette, before.palette);
    // The same bitmap is painted black in place. Its handle, palette and position are kept, so the
    // copy that follows covers exactly the area of the picture.
    EXPECT_EQ(picture.bitmap, before.bitmap);
    plainCopy(window, picture);
    EXPECT_TRUE(screenIsBlack());
}

// --- The end of the list and the change of collection ---

class CollectionChangeTest : public SlideSequencerTest {
  protected:
    explicit CollectionChangeTest(std::time_t startTime = localTime(2026, 12, 20, 12, 0, 0))
        : SlideSequencerTest(startTime) {}

    // The settings' directory with s.bmp, and the collections alpha, beta
    // and gamma with one picture each, named by the folder's first letter.
    void useCollections(int count, int current) {
        // The first slide comes from a folder that is in no collection, so s.bmp shows that no
        // change has happened yet. A test sets its mode after this call, and a collection is first
        // chosen when the one-picture list ends.
        useList("start", {"s.bmp"});
        const char* folders[] = {"alpha", "beta", "gamma"};
        for (int i = 0; i < count; ++i) {
            writePictures(folders[i], {pictureOf(i).c_str()});
            setCollection(settings.collections[i], folders[i],
                          ("c:\\" + std::string(folders[i])).c_str());
        }
        settings.numberOfCollections = static_cast<std::int16_t>(count);
        settings.currentCollection = static_cast<std::int16_t>(current);
    }
};

TEST_F(CollectionChangeTest, EachModeListsItsCollectionAtTheWrap) {
    const std::int32_t today = dayNumber(2026, 12, 20);
    auto nameOf = pictureOf;
    const struct {
        std::int16_t mode;
        int collections;
        std::vector<std::string> names;
    } cases[] = {
        {changeNever, 3, {"s.bmp", "s.bmp", "s.bmp"}},
        {changeSequentially, 3, {"s.bmp", "b.bmp", "g.bmp", "a.bmp", "b.bmp"}},
        {changeDaily, 3, {"s.bmp", nameOf(today % 3), nameOf(today % 3)}},
        {changeWeekly, 3, {"s.bmp", nameOf(today / 7 % 3), nameOf(today / 7 % 3)}},
        {changeMonthly,
         3,
         {"s.bmp", nameOf(((2026 - 1582) * 12 + 2) % 3), nameOf(((2026 - 1582) * 12 + 2) % 3)}},
        {changeSequentially, 0, {"s.bmp", "s.bmp", "s.bmp"}},
        {changeRandomly, 0, {"s.bmp", "s.bmp"}},
        {changeDaily, 0, {"s.bmp", "s.bmp"}},
    };
    for (const auto& c : cases) {
        // Each case needs fresh globals, and the collections must follow, since restart also
        // clears the settings.
        restart();
        useCollections(c.collections, 0);
        settings.imageChanges = c.mode;
        EXPECT_EQ(namesShown(static_cast<int>(c.names.size())), c.names) << "mode " << c.mode;
    }
}

TEST_F(CollectionChangeTest, RandomlyMovesToAnotherCollectionAtEveryWrap) {
    useCollections(3, 0);
    settings.imageChanges = changeRandomly;
    seedRandom(7);
    namesShown(1);
    std::set<int> seen;
    int previous = settings.currentCollection;
    for (int wrap = 0; wrap < 30; ++wrap) {
        // Each collection has one picture, so one slide is one wrap and one new draw, which may
        // not repeat the collection just shown.
        namesShown(1);
        EXPECT_NE(settings.currentCollection, previous);
        previous = settings.currentCollection;
        seen.insert(previous);
        EXPECT_EQ(sequencer.slideName, pictureOf(settings.currentCollection));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(CollectionChangeTest, SequentiallyFromAStoredZeroStartsAtTheFirst) {
    // Here -1 is the index of a stored zero; the next in sequence is -1 + 1 = 0, so alpha is not
    // skipped.
    useCollections(2, -1);
    settings.imageChanges = changeSequentially;
    EXPECT_EQ(namesShown(3), (std::vector<std::string>{"s.bmp", "a.bmp", "b.bmp"}));
}

// One, an empty one, three: the empty one is black for its pause, then passed
// over as the saver's tick does once the pause is over.
TEST_F(CollectionChangeTest, ACollectionWithoutPicturesIsPassedOverAfterItsPause) {
    useCollections(3, 2);
    // Only the file goes; the folder and the collection's entry stay, so its turn comes and finds
    // an empty list.
    std::filesystem::remove(screen.root().path() / "c/beta" / pictureOf(1));
    settings.imageChanges = changeSequentially;
    EXPECT_EQ(namesShown(2), (std::vector<std::string>{"s.bmp", "a.bmp"}));
    EXPECT_EQ(stepSlideSequencer(window), -1);
    // The empty collection does become the current one, which lets the sequence go on to gamma
    // from it.
    EXPECT_EQ(settings.currentCollection, 1);
    EXPECT_EQ(imageFiles.imageCount, 0);
    EXPECT_EQ(saver.TickCountdown, 2000 / 50);
    EXPECT_TRUE(screenIsBlack());
    passOverList();
    EXPECT_EQ(namesShown(2), (std::vector<std::string>{"g.bmp", "a.bmp"}));
}

class DailyChangeTest : public CollectionChangeTest {
  protected:
    // One second before midnight, so a short wait is enough to change the date.
    DailyChangeTest() : CollectionChangeTest(localTime(2026, 12, 20, 23, 59, 59)) {}
};

TEST_F(DailyChangeTest, DailyFollowsTheDateAcrossMidnight) {
    useCollections(3, 0);
    settings.imageChanges = changeDaily;
    const std::int32_t today = dayNumber(2026, 12, 20);
    // The wrap before the second slide picks the collection for 20 December.
    namesShown(2);
    EXPECT_EQ(settings.currentCollection, today % 3);
    // Two seconds lead to 00:00:01 on the 21st. The day number is one higher, and the next wrap
    // picks by the new remainder.
    screen.backend().waitUntil(2000);
    namesShown(1);
    EXPECT_EQ(settings.currentCollection, (today + 1) % 3);
}

TEST_F(CollectionChangeTest, SelectionIsRecountedAgainstTheNewDirectory) {
    useCollections(1, 0);
    // With a single collection the next in sequence is alpha again, and the wrap still takes over
    // its directory.
    settings.imageChanges = changeSequentially;
    settings.imageDisplay = 1;
    copyText(settings.selections[0], "s.bmp");
    settings.numberOfSelections = 1;
    namesShown(1);
    // Listed from alpha, the selection no longer matches and its name is not there.
    EXPECT_EQ(stepSlideSequencer(window), -1);
    EXPECT_EQ(settings.numberOfSelections, 0);
    // Only the count falls to zero; the stored name itself is kept.
    EXPECT_STREQ(settings.selections[0], "s.bmp");
    EXPECT_STREQ(settings.imageDirectory, "c:\\alpha");
}

}  // namespace
