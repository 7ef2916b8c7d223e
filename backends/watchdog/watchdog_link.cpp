/*
 * Takes up the socket, cover window and password delay that a watchdog left in the environment,
 * then reports back over that socket. takeFromEnvironment() has to run first: until it finds a
 * usable socket, the reporting methods do nothing. Messages are sent whole and without an answer,
 * and a failed send is not reported to the caller.
 */
#include "backends/watchdog/watchdog_link.h"

#include <fcntl.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "backends/watchdog/watchdog_protocol.h"

namespace watchdog {

namespace {

// The digit check comes first because strtoul would also take leading spaces and signs, turning
// "-1" into a huge value. A number too large sets errno and is refused.
bool parseNumber(const std::string& text, unsigned long& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    value = std::strtoul(text.c_str(), nullptr, 10);
    return errno == 0;
}

// Sends message, with fd as its attachment when fd is not -1.
void send(int socket, const Message& message, int fd) {
    iovec part{const_cast<Message*>(&message), sizeof message};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (fd >= 0) {
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        cmsghdr* attached = CMSG_FIRSTHDR(&header);
        attached->cmsg_level = SOL_SOCKET;
        attached->cmsg_type = SCM_RIGHTS;
        attached->cmsg_len = CMSG_LEN(sizeof(int));
        // The kernel gives the receiver a descriptor of its own for the same connection; fd stays
        // open here and stays the caller's.
        std::memcpy(CMSG_DATA(attached), &fd, sizeof fd);
    }
    ::sendmsg(socket, &header, MSG_NOSIGNAL);
}

}  // namespace

// "3,4200" gives 3 and 4200. "3", ",4200" and "3,4200,1" are refused, the last because the part
// after the first comma must be digits alone. The outputs are written only on success.
bool parseDelay(const char* text, unsigned& wrongInARow, std::uint32_t& msLeft) {
    if (text == nullptr)
        return false;
    const std::string value = text;
    const auto comma = value.find(',');
    unsigned long wrong = 0, ms = 0;
    if (comma == std::string::npos || !parseNumber(value.substr(0, comma), wrong) ||
        !parseNumber(value.substr(comma + 1), ms) || wrong > 0xFFFF || ms > 0xFFFFFFFFul)
        return false;
    wrongInARow = static_cast<unsigned>(wrong);
    msLeft = static_cast<std::uint32_t>(ms);
    return true;
}

void WatchdogLink::takeFromEnvironment() {
    unsigned long fd = 0, cover = 0;
    // The number must fit an int and name a descriptor open in this process; F_GETFD tests that
    // without changing it. Otherwise the link stays inactive.
    if (const char* text = std::getenv(socketVariable);
        text && parseNumber(text, fd) && fd <= 0x7FFFFFFF &&
        ::fcntl(static_cast<int>(fd), F_GETFD) >= 0) {
        socket_ = static_cast<int>(fd);
        ::fcntl(socket_, F_SETFD, FD_CLOEXEC);
    }
    if (const char* text = std::getenv(coverVariable); text && parseNumber(text, cover))
        cover_ = cover;
    delayKept_ = parseDelay(std::getenv(delayVariable), keptWrong_, keptMs_);
    // Removed even when a value was refused.
    for (const char* name : {socketVariable, coverVariable, delayVariable})
        ::unsetenv(name);
}

void WatchdogLink::windowUp(int xConnection, unsigned long window) {
    // Repeated calls for the same window send nothing, so the connection is not attached again.
    if (!active() || window == reportedWindow_)
        return;
    reportedWindow_ = window;
    // This window holds the input now, so there is no cover left to take over.
    cover_ = 0;
    Message message;
    message.kind = Message::windowUp;
    message.window = static_cast<std::uint32_t>(window);
    send(socket_, message, xConnection);
}

void WatchdogLink::keepPasswordDelay(unsigned wrongInARow, std::uint32_t msLeft) {
    if (!active())
        return;
    Message message;
    message.kind = Message::passwordDelay;
    message.wrongInARow = wrongInARow;
    message.msLeft = msLeft;
    send(socket_, message, -1);
}

bool WatchdogLink::keptPasswordDelay(unsigned& wrongInARow, std::uint32_t& msLeft) {
    if (!delayKept_)
        return false;
    // Cleared on the first reading, so a later call cannot bring back an old wait.
    delayKept_ = false;
    wrongInARow = keptWrong_;
    msLeft = keptMs_;
    return true;
}

}  // namespace watchdog
