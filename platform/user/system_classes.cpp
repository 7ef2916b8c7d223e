#include "platform/user/system_classes.h"

#include "platform/user/listbox_class.h"

namespace user {

void registerSystemClasses() {
    registerListBoxClass();
}

}  // namespace user
