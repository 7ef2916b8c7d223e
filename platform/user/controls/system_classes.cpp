/*
 * Registers the window manager's built-in classes from one table. Each row ties a class name to
 * its window procedure, cursor and class style, and the loop turns it into a WNDCLASS for
 * registerSystemClass. A further class needs only a new row.
 */
#include "platform/user/controls/system_classes.h"

#include "platform/user/controls/combobox_class.h"
#include "platform/user/controls/controls.h"
#include "platform/user/controls/listbox_class.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/help/help_viewer.h"
#include "platform/user/windows/window_class.h"

namespace user {

namespace {

struct SystemClass {
    const char* name;
    WNDPROC procedure;
    LPCSTR cursor;
    UINT style;
};

// Lists and combo boxes are drawn on their parent's context and take
// double clicks; a dialog saves what it covers.
const SystemClass systemClasses[] = {
    {listBoxClassName, listBoxProcedure, IDC_ARROW, CS_DBLCLKS | CS_PARENTDC},
    {comboBoxClassName, comboBoxProcedure, IDC_ARROW, CS_DBLCLKS | CS_PARENTDC},
    {helpViewerClassName, helpViewerProcedure, IDC_ARROW, 0},
    {dialogClassName, dialogWindowProc, IDC_ARROW, CS_SAVEBITS},
    {staticClassName, staticProcedure, IDC_ARROW, 0},
    {buttonClassName, buttonProcedure, IDC_ARROW, 0},
    {editClassName, editProcedure, IDC_IBEAM, 0},
};

}  // namespace

void registerSystemClasses() {
    for (const SystemClass& systemClass : systemClasses) {
        // Zeroed afresh for each row, so what the table does not carry, such as the background
        // brush and extra bytes, is null or 0.
        WNDCLASS description{};
        description.style = systemClass.style;
        description.lpfnWndProc = systemClass.procedure;
        // The null instance makes LoadCursor look among the system's own cursors.
        description.hCursor = LoadCursor(HINSTANCE(), systemClass.cursor);
        description.lpszClassName = systemClass.name;
        registerSystemClass(description);
    }
}

}  // namespace user
