// The message-filter hook chain.
#pragma once

namespace user {

int hookCount();
void clearHooks();

}  // namespace user
