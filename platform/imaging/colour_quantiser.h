// Reduces a decoded picture to at most 256 colours.
#pragma once

#include "platform/imaging/pixel_images.h"

namespace imaging {

// A grey picture gets the 256-step grey ramp; a colour picture with at most
// 256 colours keeps them exactly; any other gets a palette chosen by Wu's
// variance-minimising cut of its colour histogram and refined by a few
// k-means passes, mapped with Floyd-Steinberg dithering in serpentine order
// to the colours nearest as the eye weighs the channels.
IndexedImage reduceColours(const DecodedImage& image);

// One fast pass for small previews: a fixed 6 x 7 x 6 colour cube with
// Floyd-Steinberg dithering (grey pictures still get the grey ramp).
IndexedImage reduceColoursFast(const DecodedImage& image);

}  // namespace imaging
