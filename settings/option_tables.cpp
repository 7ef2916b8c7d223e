/*
 * Holds the rows whose positions the settings store, and converts between seconds and positions in
 * the activation delay part of PauseTable.
 */
#include "settings/option_tables.h"

#include <algorithm>

// Saved settings refer to rows by position, so reordering changes their meaning. The delay search
// also needs ascending times.
const PauseRow PauseTable[pauseRowCount] = {
    {"0 seconds", 0},      {".5 second", 500},     {"1 second", 1000},      {"2 seconds", 2000},
    {"3 seconds", 3000},   {"5 seconds", 5000},    {"10 seconds", 10000},   {"15 seconds", 15000},
    {"30 seconds", 30000}, {"1 minute", 60000},    {"2 minutes", 120000},   {"3 minutes", 180000},
    {"5 minutes", 300000}, {"10 minutes", 600000}, {"15 minutes", 900000},  {"30 minutes", 1800000},
    {"1 hour", 3600000},   {"1.5 hour", 5400000},  {"Forever", 2000000000},
};

const char EffectNames[effectRowCount][20] = {
    "None", "Random", "Horizontal Crush", "Vertical Crush", "Diagonal", "Explode", "Implode",
};

const char ChangeModeNames[changeModeRowCount][14] = {
    "Never", "Sequentially", "Randomly", "Daily", "Weekly", "Monthly",
};

const char DisplayModeNames[displayModeRowCount][10] = {"All", "Selection"};

const char DayHalfNames[dayHalfRowCount][3] = {"am", "pm"};

// Picks the first delay not shorter than the timeout: 90 seconds passes 60 and gives position 1,
// two minutes. Zero or less gives 0; above 5400 gives the last position.
int activationDelayIndexForTimeout(std::int16_t timeoutSeconds) {
    for (int index = 0; index < activationDelayCount; ++index) {
        if (PauseTable[firstActivationDelayRow + index].milliseconds / 1000 >= timeoutSeconds) {
            return index;
        }
    }
    return activationDelayCount - 1;
}

int timeoutForActivationDelayIndex(int index) {
    const int position = std::clamp(index, 0, activationDelayCount - 1);
    return PauseTable[firstActivationDelayRow + position].milliseconds / 1000;
}
