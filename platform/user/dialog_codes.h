// The answers of WM_GETDLGCODE the list controls give, with their familiar
// values; the dialog manager reads them.
#pragma once

#include "platform/types.h"

namespace user::dlgc {

constexpr LRESULT wantArrows = 0x0001;
constexpr LRESULT wantTab = 0x0002;
constexpr LRESULT wantAllKeys = 0x0004;
constexpr LRESULT wantCharacters = 0x0080;

}  // namespace user::dlgc
