// The window classes of the static, button and edit controls.
#pragma once

namespace user {

void registerStaticClass();
void registerButtonClass();
void registerEditClass();
void clearStatics();
void clearButtons();
void clearEdits();

}  // namespace user
