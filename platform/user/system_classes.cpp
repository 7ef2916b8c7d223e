/*
 * Registers the built-in window classes, from list boxes to edit fields, by calling each one's own
 * registration function in a fixed order.
 */
#include "platform/user/system_classes.h"

#include "platform/user/combobox_class.h"
#include "platform/user/controls.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/help_viewer.h"
#include "platform/user/listbox_class.h"

namespace user {

void registerSystemClasses() {
    registerListBoxClass();
    registerComboBoxClass();
    registerHelpViewerClass();
    registerDialogClass();
    registerStaticClass();
    registerButtonClass();
    registerEditClass();
}

}  // namespace user
