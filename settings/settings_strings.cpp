/*
 * Fills one shared record of fixed-size texts from the string table of the module in
 * app.appInstance. That instance has to be set before loadStrings runs, and loading has to come
 * before the profile calls that take their section, key and file names from here.
 */
#include "settings/settings_strings.h"

#include "resources/string_ids.h"
#include "shell/app_globals.h"

ProgramStrings programStrings;

void ProgramStrings::reset() {
    *this = ProgramStrings{};
}

namespace {

// N comes from the field itself, so each text has its own bound: profileFileName has 13 bytes, 12
// characters and the terminator.
template <std::size_t N>
void loadInto(UINT id, char (&buffer)[N]) {
    LoadString(app.appInstance, id, buffer, static_cast<int>(N));
}

}  // namespace

void loadStrings() {
    ProgramStrings& s = programStrings;
    loadInto(stringPwProtectedKey, s.pwProtectedKey);
    loadInto(stringProfileFileName, s.profileFileName);
    loadInto(stringPasswordSection, s.passwordSection);
    loadInto(stringPasswordKey, s.passwordKey);
    loadInto(stringPasswordsDiffer, s.passwordsDifferText);
    loadInto(stringChangePasswordCaption, s.changePasswordCaption);
    loadInto(stringOldPasswordWrong, s.oldPasswordWrongText);
    loadInto(stringHelpFailed, s.helpFailedText);
    loadInto(stringHelpFileName, s.helpFileName);
}
