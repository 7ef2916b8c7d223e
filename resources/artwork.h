// The program's artwork, drawn by tools/make_artwork at build time: the
// logo (a packed 8-bit run-length-encoded bitmap), the icon image and the
// built-in chime (RIFF WAVE).
#pragma once

#include "platform/win.h"

constexpr UINT programIconId = 100;
constexpr UINT logoBitmapId = 102;
inline constexpr char builtInSoundName[] = "Sound";
inline constexpr char waveResourceType[] = "WAVE";

extern const BYTE logoBitmapData[];
extern const DWORD logoBitmapSize;
extern const BYTE programIconData[];
extern const DWORD programIconSize;
extern const BYTE chimeSoundData[];
extern const DWORD chimeSoundSize;
