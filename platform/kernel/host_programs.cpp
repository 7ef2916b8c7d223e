/*
 * Starts a host program through posix_spawnp, gathers what it prints when asked to, and waits for
 * it under one deadline. The output is read before the exit code is awaited, as a program blocked
 * on a full pipe could not end. The child leads its own process group, so that a kill can reach
 * the processes it started as well.
 */
#include "platform/kernel/host_programs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace kernel {

namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Not negative, as poll would take that as waiting without limit. Less than a millisecond left
    // counts as 0, time up.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads the pipe until the program closes it or the time is up.
void collectOutput(int pipe, std::string& output, Clock::time_point deadline) {
    char buffer[4096];
    for (;;) {
        pollfd waiting{pipe, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // 0 from poll means that the time is up. What was read until then stays in output.
        if (ready <= 0) {
            return;
        }
        const ssize_t got = ::read(pipe, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return;
        }
        output.append(buffer, static_cast<std::size_t>(got));
    }
}

// The exit code once the child has ended; killed with its process group and
// collected when it has not by the deadline, so nothing is left behind.
int awaitExit(pid_t child, Clock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) {
            // A program ended by a signal has no exit code and counts as not run.
            return WIFEXITED(status) ? WEXITSTATUS(status) : hostProgramNotRun;
        }
        if (ended < 0 && errno != EINTR) {
            return hostProgramNotRun;
        }
        // Checked after waitpid, so a program that has already ended still gives its exit code
        // past the deadline.
        if (remainingMs(deadline) == 0) {
            ::kill(-child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            return hostProgramNotRun;
        }
        const timespec pause{0, 5'000'000};
        ::nanosleep(&pause, nullptr);
    }
}

}  // namespace

int runHostProgram(const std::vector<std::string>& argv, std::string* output, int timeoutMs) {
    // The limit becomes a point in time once: if reading takes 3 of 5 seconds, 2 are left for the
    // exit.
    return runHostProgramUntil(argv, output, Clock::now() + std::chrono::milliseconds(timeoutMs));
}

int runHostProgramUntil(const std::vector<std::string>& argv, std::string* output,
                        HostDeadline deadline) {
    if (argv.empty()) {
        return hostProgramNotRun;
    }
    int outputPipe[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of the program; the copy that dup2 makes as its standard
    // output stays open.
    if (output != nullptr && ::pipe2(outputPipe, O_CLOEXEC) != 0) {
        return hostProgramNotRun;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output != nullptr) {
        posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> arguments;
    for (const std::string& argument : argv) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // 0 makes the child's own pid its group id, which the kills of -child rely on.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const int spawned =
        ::posix_spawnp(&child, arguments[0], &actions, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to be closed before reading, or the pipe would not report its end
    // when the program closes it.
    if (output != nullptr) {
        ::close(outputPipe[1]);
        if (spawned == 0) {
            collectOutput(outputPipe[0], *output, deadline);
        }
        ::close(outputPipe[0]);
    }
    if (spawned != 0) {
        // posix_spawnp returns its error number instead of setting errno.
        return spawned == ENOENT ? hostProgramMissing : hostProgramNotRun;
    }
    const int exitCode = awaitExit(child, deadline);
    // What the program left running past the limit (a wrapper's children
    // holding its output) goes with it.
    if (remainingMs(deadline) == 0) {
        ::kill(-child, SIGKILL);
    }
    return exitCode;
}

}  // namespace kernel
