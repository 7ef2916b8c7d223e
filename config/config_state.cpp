/*
 * Holds the state the dialog's parts share; reset zeroes every field, which also marks the file
 * list's selection as not yet captured.
 */
#include "config/config_state.h"

ConfigDialogState configDialog;

void ConfigDialogState::reset() {
    *this = ConfigDialogState{};
}
