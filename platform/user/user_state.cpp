#include "platform/user/user_state.h"

#include "platform/user/combobox_class.h"
#include "platform/user/compositor.h"
#include "platform/user/controls.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/desktop_windows.h"
#include "platform/user/focus.h"
#include "platform/user/help_viewer.h"
#include "platform/user/hooks.h"
#include "platform/user/icons.h"
#include "platform/user/input.h"
#include "platform/user/listbox_class.h"
#include "platform/user/message_queue.h"
#include "platform/user/proc_instances.h"
#include "platform/user/registered_messages.h"
#include "platform/user/screen_grab.h"
#include "platform/user/system_parameters.h"
#include "platform/user/timers.h"
#include "platform/user/window_class.h"
#include "platform/user/window_table.h"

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
    clearWindows();
    clearListBoxes();
    clearComboBoxes();
    clearHelpViewer();
    clearDialogs();
    clearStatics();
    clearButtons();
    clearEdits();
    clearDesktopWindows();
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
    clearSystemParameters();
    resetCompositor();
    clearScreenGrab();
}

}  // namespace user
