// MMSYSTEM's sndPlaySound: RIFF WAVE PCM from memory or from a file of the
// drive view, played asynchronously by the backend.
#pragma once

#include "platform/types.h"

constexpr UINT SND_SYNC = 0x0000;  // played asynchronously all the same: the program never blocks
constexpr UINT SND_ASYNC = 0x0001;
constexpr UINT SND_NODEFAULT = 0x0002;  // there is no default sound, so failures are always silent
constexpr UINT SND_MEMORY = 0x0004;

// A new sound replaces the one playing; a null sound stops it. With
// SND_MEMORY, sound points at a whole RIFF image; otherwise it is a DOS path.
// FALSE when the sound cannot be played (missing or malformed).
BOOL sndPlaySound(LPCSTR sound, UINT flags);
