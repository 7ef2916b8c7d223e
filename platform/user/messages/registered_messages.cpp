/*
 * Gives each name a message number from its place in the list, so a repeated name gets its first
 * number and names are only ever cleared all together.
 */
#include "platform/user/messages/registered_messages.h"

#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace user {

namespace {

constexpr UINT firstRegistered = 0xC000;
// 0x4000 names, the last of which gets 0xFFFF.
constexpr std::size_t capacity = 0x10000 - firstRegistered;

std::vector<std::string> names;  // message firstRegistered + i

}  // namespace

void clearRegisteredMessages() {
    names.clear();
}

}  // namespace user

using namespace user;

UINT RegisterWindowMessage(LPCSTR name) {
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The comparison ignores case.
        if (lstrcmpi(names[i].c_str(), name) == 0) {
            return static_cast<UINT>(firstRegistered + i);
        }
    }
    if (names.size() >= capacity) {
        return 0;
    }
    names.emplace_back(name);
    return static_cast<UINT>(firstRegistered + names.size() - 1);
}
