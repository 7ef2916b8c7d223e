// Window messages registered by name.
#pragma once

namespace user {

void clearRegisteredMessages();

}  // namespace user
