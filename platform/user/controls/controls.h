// The window classes of the static, button and edit controls.
#pragma once

#include "platform/types.h"

namespace user {

constexpr char staticClassName[] = "static";
constexpr char buttonClassName[] = "button";
constexpr char editClassName[] = "edit";

LRESULT staticProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT buttonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT editProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
void clearStatics();
void clearButtons();
void clearEdits();

}  // namespace user
