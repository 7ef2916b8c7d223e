/*
 * Starts a program with posix_spawn, waits for it and returns its exit status. The memory
 * measurement goes through the same path, with the command wrapped in /usr/bin/time and the figure
 * read back from a temporary file.
 */
#include "bench/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

extern char** environ;

int runQuietly(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // These pointers borrow the caller's strings, and the closing null ends the list for the
        // child.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // PATH is not searched, so the first argument must be a path to the program.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // A child ended by a signal also gives -1, as it has no exit status.
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

long peakKilobytesOf(const std::vector<std::string>& arguments) {
    std::string report = (std::filesystem::temp_directory_path() / "vantelle-peak-XXXXXX").string();
    // mkstemp fills in the X's in place, so report then holds the real name.
    const int descriptor = mkstemp(report.data());
    if (descriptor < 0) {
        return -1;
    }
    close(descriptor);
    std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", report};
    timed.insert(timed.end(), arguments.begin(), arguments.end());
    // The status is not needed: the report's last line decides the result.
    runQuietly(timed);
    // A failing program adds a line before the figure.
    std::ifstream in(report);
    std::string line, last;
    while (std::getline(in, line)) {
        last = line;
    }
    std::filesystem::remove(report);
    char* end = nullptr;
    const long kilobytes = std::strtol(last.c_str(), &end, 10);
    // The whole line must be a number: "51234" is taken, an empty or wordy line gives -1.
    return end != last.c_str() && *end == '\0' ? kilobytes : -1;
}
