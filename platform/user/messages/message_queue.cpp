/*
 * Retrieval, posting and dispatch all meet here. GetMessage, PeekMessage and WaitMessage call
 * retrieve, which fetches new backend input and then asks each source in a fixed order until one
 * has a message that passes the filter. When nothing is found, the two that wait go through
 * waitIdle, which shows the screen and sleeps, and then try again. SendMessage bypasses the queue
 * and calls the window procedure directly.
 */
#include "platform/user/messages/message_queue.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

#include "platform/backend.h"
#include "platform/user/messages/input.h"
#include "platform/user/messages/timers.h"
#include "platform/user/windows/compositor.h"
#include "platform/user/windows/painting.h"
#include "platform/user/windows/screen_grab.h"
#include "platform/user/windows/screen_resize.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

// A queue that keeps growing means a runaway poster; refuse beyond this.
constexpr std::size_t maxPostedMessages = 4096;
// PostMessage takes this handle to mean every top-level window.
constexpr HWND broadcast{std::uint16_t{0xFFFF}};

struct MessageQueue {
    std::deque<MSG> posted;
    bool quitPending = false;
    int quitCode = 0;
    // Time and point of the last message removed; a peek leaves them alone.
    DWORD lastTime = 0;
    POINT lastPoint{};
};

MessageQueue queue;

bool rangeIncludes(UINT message, UINT first, UINT last) {
    // A range of 0 to 0 means no limit.
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

void stamp(MSG& msg) {
    msg.time = currentTime();
    msg.pt = cursorPosition();
}

bool takePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    // Takes the oldest match, which need not be the front; the messages passed over keep their
    // order.
    auto found = std::find_if(queue.posted.begin(), queue.posted.end(), [&](const MSG& candidate) {
        return passesFilter(candidate.hwnd, candidate.message, filter, first, last);
    });
    if (found == queue.posted.end()) {
        return false;
    }
    *msg = *found;
    if (remove) {
        queue.posted.erase(found);
    }
    return true;
}

// Quitting is a flag and not a queued message, so matching posted messages come out first. The
// window filter is not asked, only the range, and the flag survives until it is taken with remove
// set.
bool takeQuit(MSG* msg, UINT first, UINT last, bool remove) {
    if (!queue.quitPending || !rangeIncludes(WM_QUIT, first, last)) {
        return false;
    }
    *msg = MSG{HWND(), WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, 0, POINT{}};
    stamp(*msg);
    if (remove) {
        queue.quitPending = false;
    }
    return true;
}

// Needs no remove flag, as nothing is stored: the message is made afresh for as long as
// windowNeedingPaint names a window.
bool takePaint(MSG* msg, HWND filter, UINT first, UINT last) {
    if (!rangeIncludes(WM_PAINT, first, last)) {
        return false;
    }
    const HWND window = windowNeedingPaint(filter);
    if (!window) {
        return false;
    }
    *msg = MSG{window, WM_PAINT, 0, 0, 0, POINT{}};
    stamp(*msg);
    return true;
}

bool retrieve(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    drainBackendInput();
    // The first source that succeeds ends the chain, so a timer message comes only when there is
    // nothing else to give.
    const bool found =
        takePosted(msg, filter, first, last, remove) || takeQuit(msg, first, last, remove) ||
        takeInputMessage(msg, filter, first, last, remove) || takePaint(msg, filter, first, last) ||
        takeTimerMessage(msg, filter, first, last, remove);
    if (found && remove) {
        queue.lastTime = msg->time;
        queue.lastPoint = msg->pt;
    }
    return found;
}

// Nothing to do: show the screen, then sleep until input or the next tick
// that some timer is due on.
void waitIdle() {
    followScreenSize();
    updateScreenGrab();
    composeAndPresent();
    platform::Backend* backend = platform::backend();
    // Without a backend no input can arrive and currentTime stays 0, so no timer would come due
    // and the wait would never end.
    if (backend == nullptr) {
        throw std::logic_error("the message loop waits without a backend");
    }
    // Input that came while the screen was being shown must be handled at once, so the sleep is
    // skipped.
    if (!drainBackendInput()) {
        backend->waitUntil(nextTimerDueMs());
    }
}

bool post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (queue.posted.size() >= maxPostedMessages) {
        return false;
    }
    MSG msg{window, message, wParam, lParam, 0, POINT{}};
    stamp(msg);
    queue.posted.push_back(msg);
    return true;
}

}  // namespace

std::uint32_t currentTime() {
    platform::Backend* backend = platform::backend();
    return backend != nullptr ? backend->nowMs() : 0;
}

bool passesFilter(HWND window, UINT message, HWND filter, UINT first, UINT last) {
    // A window filter also lets through messages for that window's descendants.
    return rangeIncludes(message, first, last) &&
           (!filter || window == filter || isAncestorOrSelf(filter, window));
}

void postToFront(const MSG& msg) {
    // Not held to maxPostedMessages, unlike post.
    queue.posted.push_front(msg);
}

void purgeMessagesFor(HWND window) {
    std::erase_if(queue.posted, [&](const MSG& msg) { return msg.hwnd == window; });
}

void clearMessageQueue() {
    queue = MessageQueue{};
}

}  // namespace user

using namespace user;

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == broadcast) {
        bool all = true;
        for (HWND top : topLevelWindows()) {
            // The post comes before the && so that one failure does not keep the message from the
            // remaining windows.
            all = post(top, message, wParam, lParam) && all;
        }
        return all ? TRUE : FALSE;
    }
    // A null window is accepted and makes a message that belongs to no window; a handle that names
    // no window is refused.
    if (window && findWindow(window) == nullptr) {
        return FALSE;
    }
    return post(window, message, wParam, lParam) ? TRUE : FALSE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const Window* record = findWindow(window);
    if (record == nullptr || record->procedure == nullptr) {
        return 0;
    }
    return record->procedure(window, message, wParam, lParam);
}

// Blocks until a message passes the filter. FALSE means WM_QUIT, or a null msg, and so ends the
// usual loop.
BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last) {
    if (msg == nullptr) {
        return FALSE;
    }
    while (!retrieve(msg, window, first, last, true)) {
        waitIdle();
    }
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT flags) {
    if (msg == nullptr) {
        return FALSE;
    }
    if (retrieve(msg, window, first, last, (flags & PM_REMOVE) != 0)) {
        return TRUE;
    }
    // A program that polls and never waits still gets its screen updated here.
    composeAndPresent();
    return FALSE;
}

void WaitMessage() {
    MSG msg;
    // Peeks only, so the message that ends the wait is still there for the next retrieval.
    while (!retrieve(&msg, HWND(), 0, 0, false)) {
        waitIdle();
    }
}

LRESULT DispatchMessage(const MSG* msg) {
    if (msg == nullptr) {
        return 0;
    }
    // The lParam is a procedure address. It is called only if the timer still exists with that
    // same procedure; a message left over from a killed timer is dropped, and the window procedure
    // sees neither.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        const TIMERPROC procedure = liveTimerProcedure(msg->hwnd, msg->wParam, msg->lParam);
        if (procedure != nullptr) {
            procedure(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        }
        return 0;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
    queue.quitPending = true;
    queue.quitCode = exitCode;
}

BOOL InSendMessage() {
    return FALSE;
}

DWORD GetMessageTime() {
    return queue.lastTime;
}

DWORD GetMessagePos() {
    return static_cast<DWORD>(
        MAKELPARAM(static_cast<WORD>(queue.lastPoint.x), static_cast<WORD>(queue.lastPoint.y)));
}
