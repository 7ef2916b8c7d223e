/*
 * Gathers the strings and binary resources into two constant tables and passes both to the kernel
 * in one call. The tables hold pointers to data defined elsewhere, all with static storage, so the
 * addresses stay good for the whole run. A dialog entry gives the size of the DialogTemplate
 * alone; its controls are reached through the pointer inside it.
 */
#include "resources/program_resources.h"

#include <iterator>
#include <vector>

#include "platform/win.h"
#include "resources/artwork.h"
#include "resources/dialog_templates.h"
#include "resources/help_file.h"
#include "resources/string_ids.h"

namespace {

// Section, key and file names sit here beside message texts. Changing one of those names changes
// where settings are looked up, not just what the user reads.
const kernel::StringEntry stringTable[] = {
    {stringPwProtectedKey, "PWProtected"},
    {stringProfileFileName, "vantelle.ini"},
    {stringPasswordSection, "ScreenSaver"},
    {stringPasswordKey, "Password"},
    {stringPasswordsDiffer,
     "The values for New Password and Retype New Password do not match.\n\nTry again."},
    {stringChangePasswordCaption, "Change Password"},
    {stringOldPasswordWrong,
     "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then "
     "try again."},
    {stringAppSectionName, "ScreenSaver.Vantelle"},
    {stringHelpFailed,
     "Not enough memory to start Help.\n\nQuit one or more applications to increase available "
     "memory, and then try again."},
    {stringHelpFileName, "vantelle.hlp"},
};

// One row per icon, bitmap, sound, dialog template and the help file.
const std::vector<kernel::ResourceEntry> resourceTable = {
    {RT_ICON, MAKEINTRESOURCE(programIconId), programIconData, programIconSize},
    {RT_BITMAP, MAKEINTRESOURCE(logoBitmapId), logoBitmapData, logoBitmapSize},
    {waveResourceType, builtInSoundName, chimeSoundData, chimeSoundSize},
    {"HELP", "vantelle.hlp", helpFileText, helpFileSize},
    {RT_DIALOG, MAKEINTRESOURCE(dialogNewCollection), &newCollectionTemplate,
     sizeof(DialogTemplate)},
    {RT_DIALOG, MAKEINTRESOURCE(dialogChangePassword), &changePasswordTemplate,
     sizeof(DialogTemplate)},
    {RT_DIALOG, MAKEINTRESOURCE(dialogPasswordPrompt), &passwordPromptTemplate,
     sizeof(DialogTemplate)},
    {RT_DIALOG, MAKEINTRESOURCE(dialogInvalidPassword), &invalidPasswordTemplate,
     sizeof(DialogTemplate)},
    {RT_DIALOG, MAKEINTRESOURCE(dialogConfiguration), &configurationTemplate,
     sizeof(DialogTemplate)},
    {RT_DIALOG, MAKEINTRESOURCE(dialogCredits), &creditsTemplate, sizeof(DialogTemplate)},
};

}  // namespace

// Call this before the first resource or string lookup, but not from another file's static
// initializer: resourceTable is a vector and may not be built yet.
void installProgramResources() {
    kernel::installResources(resourceTable.data(), resourceTable.size(), stringTable,
                             std::size(stringTable));
}
