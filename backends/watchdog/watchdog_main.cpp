// vantelle-watchdog SAVER [ARGUMENTS]: runs SAVER ARGUMENTS, a protected
// saver, and keeps the screen covered and the input held if it dies. It
// links Xlib alone, so no picture can crash it or fill its memory.
// The end signals end the saver and then the watchdog, with 0; a saver that
// exits gives the watchdog its exit code; one killed by any other signal
// is covered for at once and started again.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backends/watchdog/cover.h"
#include "backends/watchdog/saver_child.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace watchdog;

constexpr int exitNoDisplay = 2;
// A saver that dies at once is not started again more often than this.
constexpr auto restartPause = std::chrono::seconds(1);
constexpr int grabRetryMs = 50;
constexpr auto stopGrace = std::chrono::seconds(5);

volatile std::sig_atomic_t endSignal = 0;
int wakePipe[2] = {-1, -1};

extern "C" void wake(int signal) {
    if (signal != SIGCHLD)
        endSignal = signal;
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

bool catchSignals() {
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = wake;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NOCLDSTOP;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGCHLD})
        ::sigaction(signal, &action, nullptr);
    return true;
}

void drainWakePipe() {
    char bytes[64];
    while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

bool isEndSignal(int signal) {
    return signal == SIGTERM || signal == SIGINT || signal == SIGHUP;
}

class Watchdog {
  public:
    explicit Watchdog(std::vector<std::string> saver) : saver_(std::move(saver)) {}
    int run();

  private:
    bool openCover();
    void startSaver();
    // The saver's exit code when the watchdog ends with it.
    std::optional<int> collectSaver();
    void stopSaver();
    void sleep(int ms);

    std::vector<std::string> saver_;
    std::unique_ptr<Cover> cover_;
    SaverChild child_;
    KeptDelay delay_;
    Clock::time_point lastStart_{};
    bool restartDue_ = false;
    bool covering_ = false;  // the cover is up until a saver takes over
};

bool Watchdog::openCover() {
    cover_ = std::make_unique<Cover>();
    return cover_->open();
}

void Watchdog::startSaver() {
    const unsigned long holder = covering_ ? cover_->window() : 0;
    lastStart_ = Clock::now();
    restartDue_ = !child_.start(saver_, holder, delay_);
}

std::optional<int> Watchdog::collectSaver() {
    int status = 0;
    if (child_.pid() <= 0 || ::waitpid(child_.pid(), &status, WNOHANG) != child_.pid())
        return std::nullopt;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (isEndSignal(WTERMSIG(status)))
        return 0;
    // A crash, an abort, the OOM killer: cover first, then start again. A
    // saver that dies just after taking the input over has ended the cover.
    cover_->takeOver(child_.window());
    if (cover_->ended()) {
        openCover();
        cover_->takeOver(0);
    }
    covering_ = true;
    child_.forget();
    restartDue_ = true;
    return std::nullopt;
}

void Watchdog::stopSaver() {
    if (child_.pid() <= 0)
        return;
    ::kill(child_.pid(), SIGTERM);
    const auto deadline = Clock::now() + stopGrace;
    int status = 0;
    while (::waitpid(child_.pid(), &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            ::kill(child_.pid(), SIGKILL);
            ::waitpid(child_.pid(), &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    child_.forget();
}

void Watchdog::sleep(int ms) {
    pollfd watched[2] = {{wakePipe[0], POLLIN, 0}, {child_.socket(), POLLIN, 0}};
    const int count = child_.socket() >= 0 ? 2 : 1;
    if (::poll(watched, count, ms) <= 0)
        return;
    if (watched[0].revents)
        drainWakePipe();
    if (count == 2 && watched[1].revents) {
        // Nothing more: the saver is ending, and SIGCHLD tells how.
        if (!child_.readMessage(delay_))
            child_.closeSocket();
        // The saver took the input over by ending the cover's connection:
        // a new cover is made ready for the next time.
        if (covering_ && child_.window() != 0) {
            covering_ = false;
            openCover();
        }
    }
}

int Watchdog::run() {
    if (!catchSignals() || !openCover()) {
        std::fprintf(stderr, "vantelle-watchdog: cannot open the display\n");
        return exitNoDisplay;
    }
    startSaver();
    while (endSignal == 0) {
        if (const std::optional<int> exitCode = collectSaver())
            return *exitCode;
        int waitMs = -1;
        if (restartDue_) {
            const auto left = lastStart_ + restartPause - Clock::now();
            if (left <= Clock::duration::zero()) {
                startSaver();
                continue;
            }
            waitMs = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1);
        }
        if (covering_ && !cover_->holdsInput()) {
            cover_->grabAgain();
            waitMs = waitMs < 0 ? grabRetryMs : std::min(waitMs, grabRetryMs);
        }
        sleep(waitMs);
    }
    stopSaver();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vantelle-watchdog SAVER [ARGUMENTS]\n");
        return exitNoDisplay;
    }
    Watchdog watchdog(std::vector<std::string>(argv + 1, argv + argc));
    return watchdog.run();
}
