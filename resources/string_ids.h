// Ids of the program's string table.
#pragma once

#include "platform/win.h"

// The numbers run from 1000 to 1009 without a gap, and each has one row in stringTable. A new id
// needs both.
constexpr UINT stringPwProtectedKey = 1000;
constexpr UINT stringProfileFileName = 1001;
constexpr UINT stringPasswordSection = 1002;
constexpr UINT stringPasswordKey = 1003;
constexpr UINT stringPasswordsDiffer = 1004;
constexpr UINT stringChangePasswordCaption = 1005;
constexpr UINT stringOldPasswordWrong = 1006;
constexpr UINT stringAppSectionName = 1007;
constexpr UINT stringHelpFailed = 1008;
constexpr UINT stringHelpFileName = 1009;
