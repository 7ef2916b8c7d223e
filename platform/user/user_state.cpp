/*
 * Gives live-object counts and a full reset of the window manager. The counts are asked of the
 * modules that own the objects, so nothing stored here can fall out of step.
 */
#include "platform/user/user_state.h"

#include "platform/user/controls/combobox_class.h"
#include "platform/user/controls/controls.h"
#include "platform/user/controls/listbox_class.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/help/help_viewer.h"
#include "platform/user/messages/focus.h"
#include "platform/user/messages/hooks.h"
#include "platform/user/messages/input.h"
#include "platform/user/messages/message_queue.h"
#include "platform/user/messages/proc_instances.h"
#include "platform/user/messages/registered_messages.h"
#include "platform/user/messages/timers.h"
#include "platform/user/system_parameters.h"
#include "platform/user/windows/compositor.h"
#include "platform/user/windows/cursor.h"
#include "platform/user/windows/desktop_windows.h"
#include "platform/user/windows/icons.h"
#include "platform/user/windows/screen_grab.h"
#include "platform/user/windows/screen_resize.h"
#include "platform/user/windows/window_class.h"
#include "platform/user/windows/window_table.h"

namespace user {

int liveWindows() {
    return windowCount();
}
int liveTimers() {
    return timerCount();
}
int liveProcInstances() {
    return procInstanceCount();
}
int liveHooks() {
    return hookCount();
}

void reset() {
    // Windows go first, while the state of controls, classes, timers and the queue is still in
    // place.
    clearWindows();
    clearListBoxes();
    clearComboBoxes();
    clearHelpViewer();
    clearDesktopWindows();
    clearDialogs();
    clearStatics();
    clearButtons();
    clearEdits();
    clearClasses();
    clearTimers();
    clearMessageQueue();
    clearInput();
    clearFocusState();
    clearCursor();
    clearHooks();
    clearIcons();
    clearProcInstances();
    clearRegisteredMessages();
    // Drops the session's screen-save timeout but leaves the saved one alone, so a timeout set
    // without a profile write is lost here.
    clearSystemParameters();
    resetCompositor();
    clearScreenGrab();
    // A module that gains state of its own needs its clearing call in this list, or that state
    // survives the reset.
    clearScreenSize();
}

}  // namespace user
