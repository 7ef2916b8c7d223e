// The constant option tables shared by the saver and the configuration dialog.
// Settings store row numbers of these tables.
#pragma once

#include <cstdint>

struct PauseRow {
    char name[12];
    std::int32_t milliseconds;
};

constexpr int pauseRowCount = 19;
constexpr int effectRowCount = 7;
constexpr int changeModeRowCount = 6;
constexpr int displayModeRowCount = 2;
constexpr int dayHalfRowCount = 2;

extern const PauseRow PauseTable[pauseRowCount];
extern const char EffectNames[effectRowCount][20];
extern const char ChangeModeNames[changeModeRowCount][14];
extern const char DisplayModeNames[displayModeRowCount][10];
extern const char DayHalfNames[dayHalfRowCount][3];

// The Activation Delay list shows pause rows 9 ("1 minute") to 17 ("1.5 hour").
constexpr int firstActivationDelayRow = 9;
constexpr int activationDelayCount = 9;

// Position in the Activation Delay list for a system timeout in seconds.
int activationDelayIndexForTimeout(std::int16_t timeoutSeconds);
// The system timeout in seconds for a position in that list; a position
// outside it (LB_ERR when nothing is selected) counts as the nearest end.
int timeoutForActivationDelayIndex(int index);
