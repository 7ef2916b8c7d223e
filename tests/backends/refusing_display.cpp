/*
 * Relays X connections between a listening socket of its own and a real server's, closing the
 * first client it accepts. The constructor claims a free display number and starts a thread in
 * serve(), which polls the sockets and moves bytes with pass(). The destructor writes to a pipe to
 * end that thread and joins it before closing the descriptors the thread uses. Only the links
 * between clients and the server belong to the thread alone, so they need no lock.
 */
#include "tests/backends/refusing_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace e2e {

namespace {

// The abstract socket Xlib tries first for display number n.
sockaddr_un displaySocket(const std::string& number, socklen_t& length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + number;
    // The name starts at the second byte: the zero left in the first is what makes the address
    // abstract.
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    // An abstract name has no terminator and every byte within the length is part of it, so the
    // length must stop at the last digit. A plain sizeof address would name a different socket.
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    return address;
}

// The caller owns the returned descriptor; -1 means the socket could not be made or connected.
int connectTo(const std::string& number) {
    socklen_t length = 0;
    const sockaddr_un address = displaySocket(number, length);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whatever one side has sent goes to the other; false once either has gone
// (without a SIGPIPE for a side that has closed).
bool pass(int from, int to) {
    char buffer[65536];
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got <= 0)
        return false;
    // A stream socket may take fewer bytes than offered, so the rest is sent until nothing is
    // left; dropping it would break the X protocol stream.
    for (ssize_t sent = 0; sent < got;) {
        const ssize_t n =
            ::send(to, buffer + sent, static_cast<std::size_t>(got - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

}  // namespace

RefusingDisplay::RefusingDisplay(const std::string& realDisplay)
    : realSocket_(realDisplay.substr(1)) {
    if (::pipe2(wake_, O_CLOEXEC) != 0)
        return;
    // The first number that can be bound wins. If all of 500 to 599 fail, listener_ stays -1, no
    // thread starts and listening() is false.
    for (int number = 500; number < 600 && listener_ < 0; ++number) {
        socklen_t length = 0;
        const sockaddr_un address = displaySocket(std::to_string(number), length);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
            ::listen(fd, 8) == 0) {
            listener_ = fd;
            name_ = ":" + std::to_string(number);
        } else {
            ::close(fd);
        }
    }
    // The thread starts last, once listener_ and name_ have their final values.
    if (listener_ >= 0)
        thread_ = std::thread([this] { serve(); });
}

RefusingDisplay::~RefusingDisplay() {
    if (thread_.joinable()) {
        const char stop = 0;
        // serve() polls without a timeout, so this byte is what wakes it to stop; without it the
        // join could wait forever.
        [[maybe_unused]] const ssize_t written = ::write(wake_[1], &stop, 1);
        thread_.join();
    }
    for (const int fd : {listener_, wake_[0], wake_[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void RefusingDisplay::serve() {
    std::vector<std::pair<int, int>> links;  // client, server
    for (;;) {
        // The list is rebuilt each round: slot 0 is the wake pipe, slot 1 the listener, and link i
        // has slots 2 + 2i and 3 + 2i. Link 1 is thus at 4 and 5.
        std::vector<pollfd> watched = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const auto& [client, server] : links) {
            watched.push_back({client, POLLIN, 0});
            watched.push_back({server, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), -1) < 0 || watched[0].revents != 0)
            break;
        for (std::size_t i = 0; i < links.size(); ++i) {
            const pollfd& fromClient = watched[2 + 2 * i];
            const pollfd& fromServer = watched[3 + 2 * i];
            auto& [client, server] = links[i];
            // A hang-up is passed on like input, so bytes sent before the close are still
            // delivered; the link ends when read() finds nothing more.
            const bool open =
                server >= 0 &&
                (!(fromClient.revents & (POLLIN | POLLHUP)) || pass(client, server)) &&
                (!(fromServer.revents & (POLLIN | POLLHUP)) || pass(server, client));
            if (!open) {
                ::close(client);
                if (server >= 0)
                    ::close(server);
                // Closed links are only marked here and erased after the loop, as erasing now
                // would shift the later links away from their poll slots.
                client = server = -1;
            }
        }
        std::erase_if(links, [](const auto& link) { return link.first < 0; });
        if (watched[1].revents & POLLIN) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            // Only accepted connections are counted, and the old count picks the one to refuse: 0
            // for the first.
            if (client >= 0 && connections_++ == 0) {
                ::close(client);
            } else if (client >= 0) {
                links.emplace_back(client, connectTo(realSocket_));
            }
        }
    }
    for (const auto& [client, server] : links) {
        ::close(client);
        ::close(server);
    }
}

}  // namespace e2e
