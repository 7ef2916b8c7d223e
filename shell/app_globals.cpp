/*
 * Defines the shared start-up values and resets them to their value-initialized state.
 */
#include "shell/app_globals.h"

AppGlobals app;

void AppGlobals::reset() {
    *this = AppGlobals{};
}
