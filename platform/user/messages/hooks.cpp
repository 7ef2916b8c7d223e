/*
 * Keeps the installed message filters as a stack and offers a message to the newest. CallMsgFilter
 * calls that one alone; an older filter gets its turn only when a newer one passes the message on
 * through DefHookProc, with the previous filter that SetWindowsHook returned to it.
 */
#include "platform/user/messages/hooks.h"

#include <algorithm>
#include <vector>

#include "platform/user/user.h"

namespace user {

namespace {

// The chain lives with the filters, as of old: each keeps the previous
// head that installing it returned and hands it to DefHookProc.
struct InstalledFilter {
    HOOKPROC filter = nullptr;
    HOOKPROC previous = nullptr;
};

std::vector<InstalledFilter> chain;  // head last

}  // namespace

int hookCount() {
    return static_cast<int>(chain.size());
}

void clearHooks() {
    chain.clear();
}

}  // namespace user

using namespace user;

HOOKPROC SetWindowsHook(int hookId, HOOKPROC filter) {
    if (hookId != WH_MSGFILTER || filter == nullptr) {
        return nullptr;
    }
    const HOOKPROC previous = chain.empty() ? nullptr : chain.back().filter;
    chain.push_back(InstalledFilter{filter, previous});
    return previous;
}

BOOL UnhookWindowsHook(int hookId, HOOKPROC filter) {
    if (hookId != WH_MSGFILTER) {
        return FALSE;
    }
    // Searches from the head, so of a filter installed twice the later entry goes first.
    const auto found =
        std::find_if(chain.rbegin(), chain.rend(),
                     [&](const InstalledFilter& entry) { return entry.filter == filter; });
    if (found == chain.rend()) {
        return FALSE;
    }
    // A reverse iterator's base is one element further on, so the step with next makes it the
    // found entry.
    chain.erase(std::next(found).base());
    return TRUE;
}

LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* next) {
    // A null previous filter is the end of the chain, and 0 means that no filter took the message.
    if (next == nullptr || *next == nullptr) {
        return 0;
    }
    return (*next)(code, wParam, lParam);
}

BOOL CallMsgFilter(MSG* msg, int code) {
    if (msg == nullptr || chain.empty()) {
        return FALSE;
    }
    return chain.back().filter(code, 0, reinterpret_cast<LPARAM>(msg)) != 0 ? TRUE : FALSE;
}
