#include "platform/user/controls/system_classes.h"

#include "platform/user/controls/combobox_class.h"
#include "platform/user/controls/controls.h"
#include "platform/user/controls/listbox_class.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/help/help_viewer.h"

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
