// The task's message queue: posted messages and the quit flag; retrieval
// also takes input, paint and timer messages, in that order.
#pragma once

#include <cstdint>

#include "platform/user/user.h"

namespace user {

// Milliseconds on the backend's clock (0 without a backend).
std::uint32_t currentTime();
// Whether msg's window and number pass a retrieval's filter.
bool passesFilter(HWND window, UINT message, HWND filter, UINT first, UINT last);
// A message that must be handled before anything already posted (the
// characters TranslateMessage makes).
void postToFront(const MSG& msg);
void purgeMessagesFor(HWND window);
void clearMessageQueue();

}  // namespace user
