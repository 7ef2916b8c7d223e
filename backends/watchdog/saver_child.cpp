/*
 * Starts the saver with one end of a socket pair and takes in the messages it sends back. The
 * descriptor number, the cover window and the kept password delay travel to it in the environment.
 * readMessage() stores the window and a copy of the X connection, which stay held until forget()
 * closes them. Collecting the process is left to the caller, who needs pid() for that before
 * forget() clears it.
 */
#include "backends/watchdog/saver_child.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace watchdog {

namespace {

// With 3 wrong passwords and 4200 ms to go this gives "3,4200"; once the time has passed it gives
// "3,0", so the count outlives the wait.
std::string delayText(const KeptDelay& delay) {
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(delay.takenAgainAt - steady_clock::now()).count();
    return std::to_string(delay.wrongInARow) + "," + std::to_string(left > 0 ? left : 0);
}

[[noreturn]] void execSaver(const std::vector<std::string>& argv, int socket, unsigned long cover,
                            const std::string& delay) {
    ::setenv(socketVariable, std::to_string(socket).c_str(), 1);
    if (cover != 0)
        ::setenv(coverVariable, std::to_string(cover).c_str(), 1);
    else
        ::unsetenv(coverVariable);
    ::setenv(delayVariable, delay.c_str(), 1);
    // The pointers refer to argv's own strings, which stay in place until execv replaces the
    // process; execv needs the null at the end.
    std::vector<char*> words;
    for (const std::string& word : argv)
        words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);
    ::execv(words[0], words.data());
    ::_exit(127);
}

}  // namespace

SaverChild::~SaverChild() {
    forget();
}

bool SaverChild::start(const std::vector<std::string>& argv, unsigned long cover,
                       const KeptDelay& delay) {
    forget();
    int ends[2];
    // SOCK_SEQPACKET keeps message boundaries, so one read takes one whole message. Both ends
    // close on exec; the child lifts that for its own end alone.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    const std::string delayValue = delayText(delay);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ends[0]);
        ::fcntl(ends[1], F_SETFD, 0);
        execSaver(argv, ends[1], cover, delayValue);
    }
    ::close(ends[1]);
    if (pid_ < 0) {
        ::close(ends[0]);
        return false;
    }
    // The parent has closed its copy of the child's end, so reading reports the end once no
    // process holds that end any more.
    socket_ = ends[0];
    return true;
}

bool SaverChild::readMessage(KeptDelay& delay) {
    Message message;
    iovec part{&message, sizeof message};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(socket_, &header, MSG_CMSG_CLOEXEC);
    // 0 means that the other end is closed, below 0 that the read failed.
    if (got <= 0)
        return false;
    int attached = -1;
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS)
            std::memcpy(&attached, CMSG_DATA(c), sizeof attached);
    }
    // A message of another size is dropped, but a descriptor that came with it is already open
    // here and must be closed. The socket stays in use.
    if (got != sizeof message) {
        if (attached >= 0)
            ::close(attached);
        return true;
    }
    if (message.kind == Message::windowUp && attached >= 0) {
        // A window made again comes over the connection already kept.
        if (xConnection_ < 0) {
            // Ownership passes to xConnection_; the -1 keeps the close below from ending it.
            xConnection_ = attached;
            attached = -1;
        }
        window_ = message.window;
    } else if (message.kind == Message::passwordDelay) {
        delay.wrongInARow = message.wrongInARow;
        // Milliseconds left become a point on this process's clock, so the wait runs on while no
        // saver is running.
        delay.takenAgainAt =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(message.msLeft);
    }
    if (attached >= 0)
        ::close(attached);
    return true;
}

void SaverChild::closeSocket() {
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
}

void SaverChild::forget() {
    for (int* fd : {&socket_, &xConnection_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    window_ = 0;
    pid_ = -1;
}

}  // namespace watchdog
