#include "platform/user/system_classes.h"

#include "platform/user/controls.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/listbox_class.h"

namespace user {

void registerSystemClasses() {
    registerListBoxClass();
    registerDialogClass();
    registerStaticClass();
    registerButtonClass();
    registerEditClass();
}

}  // namespace user
