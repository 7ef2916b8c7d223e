#include "tests/support/saver_run.h"

#include "calendar/calendar_panel.h"
#include "calendar/shown_date.h"
#include "config/config_state.h"
#include "config/preview_pane.h"
#include "engine/image_list.h"
#include "engine/random_numbers.h"
#include "engine/saver_state.h"
#include "engine/slide_sequencer.h"
#include "engine/transitions.h"
#include "resources/program_resources.h"
#include "resources/string_ids.h"
#include "settings/settings_store.h"
#include "settings/settings_strings.h"
#include "shell/app_globals.h"
#include "shell/entry_point.h"
#include "shell/help_key_filter.h"
#include "shell/password_delay.h"
#include "shell/password_dialogs.h"
#include "shell/prompt_timeout.h"
#include "shell/saver_fallback.h"

namespace testing_support {

void resetProgram() {
    app.reset();
    settings.reset();
    programStrings.reset();
    shownDate.reset();
    panelLayout.reset();
    saver.reset();
    imageFiles.reset();
    randomNumbers.reset();
    sequencer.reset();
    transitionCursors.reset();
    saverInput.reset();
    helpKeyFilterState.reset();
    passwordDialogs.reset();
    passwordDelay.reset();
    promptTimeout.reset();
    configDialog.reset();
    previewPane.reset();
    installProgramResources();
}

namespace {

void startProgram() {
    resetProgram();
    app.appInstance = HINSTANCE(1);
    LoadString(app.appInstance, stringAppSectionName, app.appSectionName,
               sizeof app.appSectionName);
}

}  // namespace

HWND startSaver() {
    startProgram();
    createSaverWindow(app.appInstance, HINSTANCE());
    return app.saverWindowHandle;
}

void startConfiguration() {
    startProgram();
    app.helpRequestMessage = RegisterWindowMessage(app.appSectionName);
    installHelpKeyFilter(app.appInstance);
}

}  // namespace testing_support
