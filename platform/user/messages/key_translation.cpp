// TranslateMessage: the characters that key presses make on a US keyboard.
#include <optional>

#include "platform/user/messages/key_translation.h"

#include "platform/us_keyboard.h"
#include "platform/user/messages/input.h"
#include "platform/user/messages/message_queue.h"
#include "platform/user/user.h"

namespace user {

namespace {

// Expects a key from 'A' to 'Z'. Ctrl wins over Shift and Caps Lock and gives the control codes:
// Ctrl+A is 1, Ctrl+Z is 26.
std::optional<char> letter(int key, bool shift, bool control) {
    if (control) {
        return static_cast<char>(key - 'A' + 1);
    }
    // Shift and Caps Lock cancel each other, so both together give a lower-case letter.
    const bool upper = shift != keyIsToggled(VK_CAPITAL);
    return static_cast<char>(upper ? key : key - 'A' + 'a');
}

}  // namespace

std::optional<char> characterOfKey(int key) {
    const bool shift = keyIsDown(VK_SHIFT);
    const bool control = keyIsDown(VK_CONTROL);
    if (key >= 'A' && key <= 'Z') {
        return letter(key, shift, control);
    }
    // With Ctrl held only letters make characters; even Enter and Tab give none.
    if (control) {
        return std::nullopt;
    }
    if (key >= '0' && key <= '9') {
        return shift ? platform::shiftedDigits[key - '0'] : static_cast<char>(key);
    }
    // The digits of the numeric pad ignore Shift.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        return static_cast<char>('0' + key - VK_NUMPAD0);
    }
    switch (key) {
        case VK_SPACE:
            return ' ';
        case VK_RETURN:
            return '\r';
        case VK_BACK:
            return '\b';
        case VK_TAB:
            return '\t';
        case VK_ESCAPE:
            return '\x1b';
        default:
            break;
    }
    for (const platform::CharacterKey& entry : platform::punctuationKeys) {
        if (entry.key == key) {
            return shift ? entry.shifted : entry.plain;
        }
    }
    return std::nullopt;
}

}  // namespace user

using namespace user;

BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    // Uses the modifier state at the time of this call, so it belongs right after the key message
    // is retrieved.
    const std::optional<char> character = characterOfKey(msg->wParam);
    if (!character) {
        return FALSE;
    }
    MSG translated = *msg;
    // The copy keeps the window, lParam, time and point of the key press; a system key press gives
    // WM_SYSCHAR.
    translated.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    translated.wParam = static_cast<BYTE>(*character);
    // At the front, the character is found before messages already posted, so typed text keeps its
    // order.
    postToFront(translated);
    return TRUE;
}
