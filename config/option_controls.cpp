/*
 * Moves options between the settings and the dialog's drop-down lists and check boxes.
 * fillOptionControls adds the rows of the option tables and selects the stored positions, and
 * takeOverOptions reads the positions and boxes back. A setting is the row number itself, so the
 * lists must keep the order of the tables. The activation delay is the exception: it comes from
 * the system's timeout and stays in configDialog until it is saved. The calendar and password
 * boxes also change their setting on each click, because another control depends on them.
 */
#include "config/option_controls.h"

#include <cstdint>
#include <initializer_list>

#include "config/config_state.h"
#include "config/control_ids.h"
#include "settings/option_tables.h"
#include "settings/settings_store.h"

namespace {

void addText(HWND list, LPCSTR text) {
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// A position outside the list leaves it without a selection.
void select(HWND list, int position) {
    SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

std::int16_t selectedPosition(HWND list) {
    // Without a selection the answer is -1 (CB_ERR), and that is what the caller stores.
    return static_cast<std::int16_t>(SendMessage(list, CB_GETCURSEL, 0, 0));
}

void setBox(int id, std::int16_t flag) {
    CheckDlgButton(configDialog.dialog, id, flag != 0 ? BST_CHECKED : BST_UNCHECKED);
}

std::int16_t boxFlag(int id) {
    // Any checked state becomes 1, the form toggleBox needs.
    return IsDlgButtonChecked(configDialog.dialog, id) != 0 ? 1 : 0;
}

// Ties a box to its member of Settings, so that filling and taking over run through the same
// table; a new plain check box needs one more row there.
struct CheckBoxFlag {
    int id;
    std::int16_t Settings::*flag;
};

constexpr CheckBoxFlag checkBoxFlags[] = {
    {audioBoxId, &Settings::audio},       {borderBoxId, &Settings::border},
    {calendarBoxId, &Settings::calendar}, {fullScreenBoxId, &Settings::fullScreen},
    {timeBoxId, &Settings::time},         {passwordBoxId, &Settings::pwProtected},
};

int systemTimeout() {
    // Stays 0 when the system does not answer.
    int seconds = 0;
    SystemParametersInfo(SPI_GETSCREENSAVETIMEOUT, 0, &seconds, 0);
    return seconds;
}

// Flips the flag of that box, shows it, and enables or disables the control
// that is of use only with the flag on.
BOOL toggleBox(std::int16_t& flag, int boxId, HWND dependent) {
    // Relies on the flag being 0 or 1: 0 becomes 1 and 1 becomes 0, but 2 would become 3 and the
    // box would stay checked.
    flag = static_cast<std::int16_t>(flag ^ 1);
    setBox(boxId, flag);
    EnableWindow(dependent, flag != 0 ? TRUE : FALSE);
    return TRUE;
}

}  // namespace

void fillOptionControls() {
    const ConfigDialogState& d = configDialog;
    // This list shows only part of PauseTable, so its positions start again at 0: with the first
    // delay at row 9, position 3 is row 12.
    for (int row = firstActivationDelayRow; row < firstActivationDelayRow + activationDelayCount;
         ++row) {
        addText(d.delayList, PauseTable[row].name);
    }
    configDialog.activationDelayIndex = static_cast<std::int16_t>(
        activationDelayIndexForTimeout(static_cast<std::int16_t>(systemTimeout())));
    select(d.delayList, d.activationDelayIndex);
    for (const PauseRow& row : PauseTable) {
        addText(d.pauseList, row.name);
    }
    select(d.pauseList, settings.imagePauses);
    for (const char* name : DisplayModeNames) {
        addText(d.displayList, name);
    }
    select(d.displayList, settings.imageDisplay);
    for (const char* name : ChangeModeNames) {
        addText(d.changeList, name);
    }
    select(d.changeList, settings.imageChanges);
    for (const char* name : EffectNames) {
        addText(d.effectList, name);
    }
    select(d.effectList, settings.imageEffects);
    for (const CheckBoxFlag& box : checkBoxFlags) {
        // The member pointer picks the flag: for calendarBoxId this reads settings.calendar.
        setBox(box.id, settings.*box.flag);
    }
}

// Sets the state for the opening dialog; after that toggleBox keeps each control in line with its
// flag.
void enableDependentOptions() {
    EnableWindow(configDialog.setPasswordButton, settings.pwProtected != 0 ? TRUE : FALSE);
    EnableWindow(configDialog.timeCheckBox, settings.calendar != 0 ? TRUE : FALSE);
}

bool closeOpenDropDown() {
    const ConfigDialogState& d = configDialog;
    for (HWND list :
         {d.collectionList, d.pauseList, d.effectList, d.changeList, d.displayList, d.delayList}) {
        if (SendMessage(list, CB_GETDROPPEDSTATE, 0, 0)) {
            SendMessage(list, CB_SHOWDROPDOWN, FALSE, 0);
            // Answering at the first open list is enough, and true tells accept to drop this OK.
            return true;
        }
    }
    return false;
}

void takeOverOptions() {
    const ConfigDialogState& d = configDialog;
    // The row is the collection's index in the table, as the list mirrors it; openCollections
    // fills this list, not fillOptionControls.
    settings.currentCollection = selectedPosition(d.collectionList);
    // Goes to configDialog, not the settings: setSystemTimeout turns the position into seconds
    // when OK saves.
    configDialog.activationDelayIndex = selectedPosition(d.delayList);
    settings.imagePauses = selectedPosition(d.pauseList);
    settings.imageDisplay = selectedPosition(d.displayList);
    settings.imageChanges = selectedPosition(d.changeList);
    settings.imageEffects = selectedPosition(d.effectList);
    for (const CheckBoxFlag& box : checkBoxFlags) {
        settings.*box.flag = boxFlag(box.id);
    }
}

BOOL calendarToggled() {
    return toggleBox(settings.calendar, calendarBoxId, configDialog.timeCheckBox);
}

BOOL passwordProtectedToggled() {
    return toggleBox(settings.pwProtected, passwordBoxId, configDialog.setPasswordButton);
}
