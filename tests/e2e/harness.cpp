/*
 * Starts programs as child processes for the tests, with a chosen environment, and waits for them
 * against a deadline. Each fork goes through execute in the child, and waits with a time limit go
 * through waitOrKill, which kills and reaps an overrun. The helpers for outside tools build on
 * runProgram, while background programs and X servers are objects that own their child's pid and
 * end it in their destructor.
 */
#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace e2e {

namespace {

// In the child: the environment, the folder, stderr, then the program.
[[noreturn]] void execute(const std::vector<std::string>& argv,
                          const std::vector<std::string>& extraEnvironment,
                          const std::string& folder) {
    // A program runs on the display its test gives it, never on the Wayland
    // session the tests may be run from.
    ::unsetenv("WAYLAND_DISPLAY");
    for (const std::string& setting : extraEnvironment) {
        // Only the first '=' splits, so A=b=c sets A to b=c. Settings apply in order: a later one
        // for the same name wins, and one for WAYLAND_DISPLAY can put back what was removed above.
        const auto equals = setting.find('=');
        if (equals == std::string::npos) {
            ::unsetenv(setting.c_str());
        } else {
            ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
    }
    // _exit and not exit: the child has copies of the parent's unflushed buffers and exit
    // handlers, which must not run twice. 127 is what a shell gives for a command it cannot find.
    if (!folder.empty() && ::chdir(folder.c_str()) != 0)
        ::_exit(127);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// A program ended by a signal gets the shell's code for it: SIGKILL, 9, gives 137. status must
// come from a child that has ended.
int exitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

// Waits up to timeoutMs for pid; kills it when the time is up.
int waitOrKill(pid_t pid, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    // 0 means still running. The look comes before the clock, so a program that has already ended
    // gives its own code even with timeoutMs 0.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return kTimedOut;
        }
        pause(10);
    }
    return exitCodeOf(status);
}

}  // namespace

bool installed(const std::string& tool) {
    // The name reaches sh as $0, not as part of the command text, so no character in it is read as
    // shell syntax.
    return runProgram({"sh", "-c", "command -v \"$0\" >/dev/null", tool}).exitCode == 0;
}

std::unique_ptr<Process> startOpenbox(const std::vector<std::string>& extraEnvironment,
                                      const std::string& readyMark) {
    auto manager =
        std::make_unique<Process>(std::vector<std::string>{"openbox", "--sm-disable", "--startup",
                                                           "touch '" + readyMark + "'"},
                                  extraEnvironment);
    // A mark left from an earlier run would pass at once, so readyMark must not exist beforehand.
    // Giving up drops manager, whose destructor kills openbox.
    if (!within(
            10000, [&] { return ::access(readyMark.c_str(), F_OK) == 0; }, 10))
        return nullptr;
    return manager;
}

bool waitForXFocus(const std::string& display, const std::string& title) {
    const std::string check = "test \"$(xdotool getwindowfocus getwindowname)\" = \"$0\"";
    // 200 looks with 50 ms between them: about 10 s of pauses, plus what each xdotool run takes.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (runProgram({"sh", "-c", check, title}, {"DISPLAY=" + display}, "", 10000).exitCode == 0)
            return true;
        pause(50);
    }
    return false;
}

bool captureDisplay(const std::string& display, const std::string& file,
                    headless::Screenshot& out) {
    std::string error;
    return runProgram({"import", "-display", display, "-window", "root", file}).exitCode == 0 &&
           headless::readScreenshot(file, out, error);
}

bool within(int ms, const std::function<bool()>& condition, int pollMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        pause(pollMs);
    }
    // The last pause may cross the deadline, so one more look catches what came true during it;
    // with ms 0 it is the only look.
    return condition();
}

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

RunResult runProgram(const std::vector<std::string>& argv,
                     const std::vector<std::string>& extraEnvironment, const std::string& folder,
                     int timeoutMs) {
    int errorPipe[2];
    // O_CLOEXEC keeps both pipe ends out of the new program; the copy that dup2 makes on stderr
    // lacks the flag and stays open.
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(errorPipe[1], STDERR_FILENO);
        execute(argv, extraEnvironment, folder);
    }
    ::close(errorPipe[1]);
    // The parent's own write end had to go first, or read would never see the end of the stream.
    RunResult result;
    if (pid < 0) {
        ::close(errorPipe[0]);
        return result;
    }
    // Read what it says until it closes its side or the time is up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pollfd errors{errorPipe[0], POLLIN, 0};
    char buffer[4096];
    for (;;) {
        // Worked out anew for each pass, so a program that keeps writing cannot stretch its limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(&errors, 1, static_cast<int>(left.count())) <= 0)
            break;
        const ssize_t n = ::read(errorPipe[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        result.errors.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(errorPipe[0]);
    // Closing stderr is not ending: the program gets what is left of its time. If it closes after
    // 2000 of 60000 ms, 58000 remain; when none is left, waitOrKill gets 0.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    result.exitCode = waitOrKill(pid, std::max<int>(0, static_cast<int>(left.count())));
    return result;
}

RunResult runHeadlessSaver(const std::string& root, const std::string& script,
                           const std::vector<std::string>& arguments) {
    const std::string scriptPath = root + "/run.script";
    // The temporary stream closes at the end of this statement, so the script is written out
    // before the saver starts.
    std::ofstream(scriptPath) << script;
    std::vector<std::string> argv = {std::getenv("VANTELLE_BINARY"), "--headless", "--root=" + root,
                                     "--script=" + scriptPath};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::string runtime = root + "/runtime";
    ::mkdir(runtime.c_str(), 0700);
    return runProgram(argv, {"XDG_CONFIG_HOME=" + root + "/config", "XDG_RUNTIME_DIR=" + runtime});
}

Process::Process(const std::vector<std::string>& argv,
                 const std::vector<std::string>& extraEnvironment) {
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setpgid(0, 0);
        execute(argv, extraEnvironment, "");
    }
    if (pid_ > 0) {
        ::setpgid(pid_, pid_);  // either side may come first
        // Kept after pid_ is cleared, so the destructor can still kill what an ended program left
        // behind.
        group_ = pid_;
    }
}

// The whole group: what it started must not outlive the test, least of all
// a program that has yet to connect to an X display whose number the next
// test's server may take.
Process::~Process() {
    if (group_ > 0)
        ::kill(-group_, SIGKILL);
    if (pid_ > 0)
        ::waitpid(pid_, nullptr, 0);
}

void Process::signal(int number) {
    if (pid_ > 0)
        ::kill(pid_, number);
}

// Reads the kernel's list for the main thread; once the process is gone the file cannot be opened
// and the result is empty.
std::vector<pid_t> Process::children() const {
    const std::string list =
        "/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children";
    std::ifstream in(list);
    std::vector<pid_t> pids;
    for (pid_t child = 0; in >> child;)
        pids.push_back(child);
    return pids;
}

bool Process::running() {
    if (pid_ <= 0 || ::waitpid(pid_, nullptr, WNOHANG) == 0)
        return pid_ > 0;
    // waitpid has reaped it, so the number may go to another process; -1 keeps signal and the
    // destructor off it.
    pid_ = -1;
    return false;
}

int Process::waitForExit(int timeoutMs) {
    if (pid_ <= 0)
        return kTimedOut;
    const int code = waitOrKill(pid_, timeoutMs);
    pid_ = -1;
    return code;
}

VirtualDisplay::VirtualDisplay(int width, int height)
    : VirtualDisplay(
          {"Xvfb", "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
           "-nolisten", "tcp"},
          {}) {}

VirtualDisplay::VirtualDisplay(const std::vector<std::string>& server,
                               const std::vector<std::string>& extraEnvironment) {
    // With no session bus named, libdbus (through SDL) autolaunches a bus
    // daemon for each display that outlives the test; an address that no bus
    // answers at gives none. A test that needs a bus starts its own.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    int numberPipe[2];
    // A plain pipe without O_CLOEXEC: the server must inherit the write end, whose number it gets
    // after -displayfd.
    if (::pipe(numberPipe) != 0)
        return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(numberPipe[0]);
        std::vector<std::string> argv = server;
        argv.insert(argv.end(), {"-displayfd", std::to_string(numberPipe[1])});
        execute(argv, extraEnvironment, "");
    }
    ::close(numberPipe[1]);
    // Xvfb writes the display number it took once it accepts clients.
    pollfd ready{numberPipe[0], POLLIN, 0};
    std::string number;
    char c;
    // Waits up to 10 s for each byte. A server that dies closes the write end, so read gives 0 and
    // the loop ends; 99 and a newline make the name :99.
    while (::poll(&ready, 1, 10000) == 1 && ::read(numberPipe[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    ::close(numberPipe[0]);
    if (!number.empty())
        name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    // SIGTERM lets the server remove its own socket and lock file; it is killed only if 5 s are
    // not enough.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        waitOrKill(pid_, 5000);
    }
}

}  // namespace e2e
