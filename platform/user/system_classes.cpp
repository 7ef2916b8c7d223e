#include "platform/user/system_classes.h"

#include "platform/user/combobox_class.h"
#include "platform/user/help_viewer.h"
#include "platform/user/listbox_class.h"

namespace user {

void registerSystemClasses() {
    registerListBoxClass();
    registerComboBoxClass();
    registerHelpViewerClass();
}

}  // namespace user
