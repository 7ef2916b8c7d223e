// Tasks: the error mode, WinExec of the program's own file, module lookups.
#include <spawn.h>
#include <sys/wait.h>

#include "platform/kernel/drive_map.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/module_resets.h"
#include "platform/kernel/relaunch.h"

extern char** environ;

namespace kernel {

namespace {

const std::string ownProgram = std::string(windowsDirectory) + "\\vantelle.scr";
// Linux's link to the file of the running program, so a relaunch needs no path of its own.
constexpr const char* ownExecutable = "/proc/self/exe";
// WinExec's callers take an answer above 31 as success and a lower one as an error code.
constexpr UINT execStarted = 33;
constexpr UINT execFileNotFound = 2;

UINT errorMode = 0;
std::vector<std::string> relaunchOptions;

// Quotes have no special meaning, and a run of blanks makes no empty words.
std::vector<std::string> splitOnBlanks(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) {
                words.push_back(std::move(word));
            }
            // A moved-from string may hold anything, so it is emptied before the next word.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

// Relaunched runs that have ended are collected here, so none lingers.
void collectEndedRuns() {
    // Ends on 0, when the children left are still running, and on -1, when there are none. The -1
    // passed in means any child, so other code that waits for a child of its own may find it
    // already collected.
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

}  // namespace

const std::string& ownProgramFile() {
    return ownProgram;
}

bool namesOwnProgram(LPCSTR path) {
    // The null test is needed: lstrcmpi would read a null as an empty text.
    return path != nullptr && lstrcmpi(path, ownProgram.c_str()) == 0;
}

void setRelaunchOptions(std::vector<std::string> hostOptions) {
    relaunchOptions = std::move(hostOptions);
}

const std::vector<std::string>& relaunchHostOptions() {
    return relaunchOptions;
}

std::optional<std::vector<std::string>> relaunchArguments(LPCSTR commandLine) {
    if (commandLine == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> words = splitOnBlanks(commandLine);
    if (words.empty() || !namesOwnProgram(words[0].c_str())) {
        return std::nullopt;
    }
    std::vector<std::string> arguments = relaunchOptions;
    // "--" ends the host options, so no word of the command line can pass
    // for one.
    arguments.emplace_back("--");
    // The first word, the program's path, is left out because startOwnExecutable puts its own name
    // first. With the option "--root=/w" and the words after the path being "/s", the result is
    // "--root=/w", "--", "/s".
    arguments.insert(arguments.end(), words.begin() + 1, words.end());
    return arguments;
}

pid_t startOwnExecutable(const std::vector<std::string>& arguments) {
    std::string programName = "vantelle";
    // argv takes writable pointers, so the words are copied. The copies must stay unchanged until
    // the spawn, as argv points into them.
    std::vector<std::string> words = arguments;
    std::vector<char*> argv{programName.data()};
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn returns an error number, not -1, so anything but 0 is a failure.
    if (::posix_spawn(&child, ownExecutable, nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return child;
}

void resetErrorMode() {
    errorMode = 0;
}

}  // namespace kernel

UINT SetErrorMode(UINT mode) {
    const UINT previous = kernel::errorMode;
    kernel::errorMode = mode;
    return previous;
}

UINT WinExec(LPCSTR commandLine, UINT) {
    const auto arguments = kernel::relaunchArguments(commandLine);
    if (!arguments) {
        return kernel::execFileNotFound;
    }
    // Ended runs are collected only here, so one may wait until the next WinExec of this program.
    kernel::collectEndedRuns();
    return kernel::startOwnExecutable(*arguments) > 0 ? kernel::execStarted
                                                      : kernel::execFileNotFound;
}

FARPROC GetProcAddress(HINSTANCE, LPCSTR) {
    return nullptr;
}
