// Fitting a decoded picture to its target once: the saver screen (while
// saver.sequencerBusy is set) or the configuration dialog's preview pane.
#pragma once

#include <optional>

#include "images/picture.h"
#include "platform/win.h"

// What the fit decides from the sizes and the options alone.
struct FitRequest {
    int clientWidth;
    int clientHeight;
    int pictureWidth;
    int pictureHeight;
    bool saver;  // else the preview pane
    bool calendar;
    bool border;
    bool fullScreen;
    bool fitToArea;
    int panelWidth;  // the calendar panel's width
};

struct FitPlacement {
    int width;  // of the new bitmap, border included
    int height;
    int x;
    int y;
    int border;  // the white frame's width on every side

    // The size the picture is stretched to, inside the frame.
    int pictureWidth() const { return width - 2 * border; }
    int pictureHeight() const { return height - 2 * border; }
};

// Empty when the area or the picture has no positive size.
std::optional<FitPlacement> fitPlacement(const FitRequest& request);

// The placement of a pictureWidth x pictureHeight picture in window, with
// the options of the moment.
std::optional<FitPlacement> fitPlacementIn(HWND window, int pictureWidth, int pictureHeight,
                                           int fitToArea);

// Rescales the picture's bitmap once into a new bitmap of the fitted size
// (with a white border in the saver when the border setting is on) and sets
// width, height, x and y. 0, or -1 with the picture unchanged.
int fitPicture(HWND window, Picture& picture, int fitToArea);

// The same, sized and placed as a shownWidth x shownHeight picture would be:
// for a picture decoded at a reduced scale, whose bitmap is only the source
// of the one stretch.
int fitPictureAs(HWND window, Picture& picture, int fitToArea, int shownWidth, int shownHeight);
