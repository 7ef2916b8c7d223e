#include "backends/host/host.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/script_driver.h"
#include "backends/headless/sound_log.h"
#include "backends/host/host_options.h"
#include "backends/sdl/sdl_backend.h"
#include "platform/kernel/drive_view.h"
#include "platform/kernel/instance_lock.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/relaunch.h"
#include "platform/platform.h"
#include "platform/user/user.h"

namespace host {

namespace {

constexpr int kBadUsage = 2;
constexpr int kDefaultHeadlessWidth = 640;
constexpr int kDefaultHeadlessHeight = 480;
constexpr HINSTANCE kInstance{1};
constexpr HINSTANCE kOtherInstance{2};

int refuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return kBadUsage;
}

bool isSaverSwitch(const std::string& commandLine) {
    for (const char* form : {"/s", "-s", "s"}) {
        if (lstrcmpi(commandLine.c_str(), form) == 0)
            return true;
    }
    return false;
}

// The host options as given, for the runs WinExec starts. A run's script and
// sound log stay its own: a second run given them would replay the input
// and write over the screenshots and the log.
std::vector<std::string> relaunchOptions(const std::vector<std::string>& arguments) {
    std::vector<std::string> options;
    for (const std::string& a : arguments) {
        if (a == "--" || a.compare(0, 2, "--") != 0)
            break;
        if (a.rfind("--script=", 0) == 0 || a.rfind("--sound-log=", 0) == 0)
            continue;
        options.push_back(a);
    }
    return options;
}

std::string displayName(const HostOptions& options) {
    if (options.headless)
        return "headless" + options.root;
    const char* display = std::getenv("DISPLAY");
    return display ? display : "";
}

struct StartedProgram {
    HINSTANCE previous;
    std::string commandLine;
};

// Drives, the saver lock and the relaunch options, once the layer is fresh.
StartedProgram prepareProgram(const HostOptions& options,
                              const std::vector<std::string>& arguments) {
    kernel::configureDrives(options.root);
    kernel::setRelaunchOptions(relaunchOptions(arguments));
    // Only a saver run takes the lock: the configuration run must not keep
    // out the saver its Demonstration starts.
    const bool otherSaver = isSaverSwitch(options.programCommandLine) &&
                            !kernel::acquireSaverLock(displayName(options));
    return StartedProgram{otherSaver ? kOtherInstance : HINSTANCE(), options.programCommandLine};
}

int callEntry(ProgramEntry entry, StartedProgram& program) {
    return entry(kInstance, program.previous, program.commandLine.data(), SW_SHOWNORMAL);
}

int runHeadless(const HostOptions& options, const std::vector<std::string>& arguments,
                ProgramEntry entry) {
    std::vector<headless::ScriptStep> steps;
    if (!options.script.empty()) {
        std::string error;
        auto loaded = headless::loadScript(options.script, error);
        if (!loaded)
            return refuse(error);
        steps = std::move(*loaded);
    }
    using LogFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
    LogFile log(nullptr, &std::fclose);
    if (!options.soundLog.empty()) {
        log.reset(std::fopen(options.soundLog.c_str(), "w"));
        if (!log)
            return refuse("vantelle: cannot write the sound log '" + options.soundLog + "'");
    }
    const int width = options.screenWidth > 0 ? options.screenWidth : kDefaultHeadlessWidth;
    const int height = options.screenHeight > 0 ? options.screenHeight : kDefaultHeadlessHeight;
    const std::time_t start =
        options.clock.empty() ? std::time(nullptr) : clockSeconds(options.clock);
    headless::SoundLoggingBackend backend(width, height, start, options.clockMs.value_or(0),
                                          log.get());
    headless::ScriptDriver driver(std::move(steps));
    backend.setDriver(&driver);
    platform::start(backend);
    StartedProgram program = prepareProgram(options, arguments);
    int exitCode = 0;
    try {
        exitCode = callEntry(entry, program);
        driver.finishAfterProgramEnded(backend);
    } catch (const headless::ScriptEnded& ended) {
        if (!ended.message.empty())
            std::fprintf(stderr, "%s\n", ended.message.c_str());
        exitCode = ended.exitCode;
    }
    platform::setBackend(nullptr);
    return exitCode;
}

int runOnDisplay(const HostOptions& options, const std::vector<std::string>& arguments,
                 ProgramEntry entry) {
    for (const auto& [given, name] :
         {std::pair{&options.script, "--script"}, std::pair{&options.clock, "--clock"},
          std::pair{&options.soundLog, "--sound-log"}}) {
        if (!given->empty()) {
            return refuse(std::string("vantelle: bad host option '") + name +
                          "': only with --headless");
        }
    }
    if (options.clockMs) {
        return refuse("vantelle: bad host option '--clock-ms': only with --headless");
    }
    std::string error;
    sdl::SdlOptions sdlOptions{options.window, options.screenWidth, options.screenHeight};
    // The configuration dialog and its companions are desktop windows;
    // only the saver takes the screen.
    sdlOptions.desktopWindows = !isSaverSwitch(options.programCommandLine);
    std::unique_ptr<platform::Backend> backend = sdl::openSdlBackend(sdlOptions, error);
    if (!backend)
        return refuse(error);
    platform::start(*backend);
    StartedProgram program = prepareProgram(options, arguments);
    const int exitCode = callEntry(entry, program);
    platform::setBackend(nullptr);
    return exitCode;
}

}  // namespace

int run(int argc, char** argv, ProgramEntry entry) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParseResult parsed = parseHostOptions(arguments);
    if (!parsed.options)
        return refuse(parsed.error);
    const HostOptions& options = *parsed.options;
    if (options.version) {
        std::puts("SCRNSAVE :Vantelle");
        return 0;
    }
    return options.headless ? runHeadless(options, arguments, entry)
                            : runOnDisplay(options, arguments, entry);
}

}  // namespace host
