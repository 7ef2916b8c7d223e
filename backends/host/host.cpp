#include "backends/host/host.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/printable_text.h"
#include "backends/headless/script_driver.h"
#include "backends/headless/sound_log.h"
#include "backends/host/first_run_samples.h"
#include "backends/host/host_options.h"
#include "backends/host/usage.h"
#include "backends/screen/logical_dpi.h"
#include "backends/sdl/sdl_backend.h"
#include "backends/session/bus_connection.h"
#include "backends/session/end_signals.h"
#include "backends/session/run_refused.h"
#include "backends/watch/idle_watcher.h"
#include "backends/watchdog/watchdog_start.h"
#include "backends/wayland/wayland_backend.h"
#include "platform/host.h"

namespace host {

namespace {

constexpr int kBadUsage = 2;
constexpr int kDefaultHeadlessWidth = 640;
constexpr int kDefaultHeadlessHeight = 480;
constexpr HINSTANCE kInstance{1};
constexpr HINSTANCE kOtherInstance{2};
// How the program's entry point is told to show its window, as a launcher
// would: normally.
constexpr int kShowNormal = 1;

int refuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return kBadUsage;
}

bool isSaverSwitch(const std::string& commandLine) {
    for (const char* form : {"/s", "-s", "s"}) {
        if (strcasecmp(commandLine.c_str(), form) == 0)
            return true;
    }
    return false;
}

// The host options as given, for the runs WinExec and the idle watcher
// start. A run's script and sound log stay its own: a second run given them
// would replay the input and write over the screenshots and the log.
std::vector<std::string> relaunchOptions(const std::vector<std::string>& arguments) {
    std::vector<std::string> options;
    for (const std::string& a : arguments) {
        if (a == "--" || a.compare(0, 2, "--") != 0)
            break;
        if (a.rfind("--script=", 0) == 0 || a.rfind("--sound-log=", 0) == 0 || a == "--watch")
            continue;
        options.push_back(a);
    }
    return options;
}

// A hosted run is named after its window, so that a preview never keeps out
// the saver that locks the screen.
std::string displayName(const HostOptions& options) {
    if (options.headless)
        return "headless" + options.root;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        display = std::getenv("WAYLAND_DISPLAY");
    std::string name = display ? display : "";
    if (options.rootWindow)
        name += "-root";
    else if (options.windowId != 0)
        name += "-window" + std::to_string(options.windowId);
    return name;
}

struct StartedProgram {
    HINSTANCE previous;
    std::string commandLine;
};

// Drives, the saver lock and the relaunch options, once the layer is fresh.
StartedProgram prepareProgram(const HostOptions& options,
                              const std::vector<std::string>& arguments) {
    platform::host::configureDrives(options.root);
    platform::host::setRelaunchOptions(relaunchOptions(arguments));
    // Only a saver run takes the lock: the configuration run must not keep
    // out the saver its Demonstration starts.
    const bool otherSaver = isSaverSwitch(options.programCommandLine) &&
                            !platform::host::acquireSaverLock(displayName(options));
    return StartedProgram{otherSaver ? kOtherInstance : HINSTANCE(), options.programCommandLine};
}

// A session that ends (an end signal) ends the run with 0.
int callEntry(ProgramEntry entry, StartedProgram& program) {
    try {
        return entry(kInstance, program.previous, program.commandLine.data(), kShowNormal);
    } catch (const session::SessionEnded&) {
        platform::host::destroyProgramWindows();
        return 0;
    } catch (const session::RunRefused& refused) {
        platform::host::destroyProgramWindows();
        std::fprintf(stderr, "vantelle: %s\n", refused.reason.c_str());
        return refused.exitCode;
    }
}

// A script that ends while a dialog waits for an answer has lost its way:
// nothing would ever answer it.
std::optional<std::string> dialogLeftOpen() {
    const auto caption = platform::host::openModalDialogCaption();
    if (!caption)
        return std::nullopt;
    return "vantelle: the script ended with the dialog '" + headless::printableText(*caption) +
           "' still open";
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
    if (!screen::withinScreen(options.monitors, width, height))
        return refuse(
            "vantelle: bad host option '--monitors': a monitor reaches beyond the screen");
    headless::SoundLoggingBackend backend(width, height, start, options.clockMs.value_or(0),
                                          log.get());
    backend.spanMonitors(options.monitors);
    backend.setLogicalDpi(screen::logicalDpi(options.dpi, std::nullopt, nullptr));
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
        if (const auto message = ended.exitCode == headless::kScriptEndedExitCode ? dialogLeftOpen()
                                                                                  : std::nullopt) {
            exitCode = refuse(*message);
        }
    }
    platform::setBackend(nullptr);
    return exitCode;
}

// The message for a headless option given without --headless, if one is.
std::optional<std::string> headlessOnlyOption(const HostOptions& options) {
    for (const auto& [given, name] : {std::pair{!options.script.empty(), "--script"},
                                      std::pair{!options.clock.empty(), "--clock"},
                                      std::pair{!options.soundLog.empty(), "--sound-log"},
                                      std::pair{!options.monitors.empty(), "--monitors"}}) {
        if (given) {
            return std::string("vantelle: bad host option '") + name + "': only with --headless";
        }
    }
    if (options.clockMs) {
        return std::string("vantelle: bad host option '--clock-ms': only with --headless");
    }
    return std::nullopt;
}

// On a Wayland session: asked for, or a compositor answers and no X
// framework hosts the run ($XSCREENSAVER_WINDOW); the dialogs only where
// there is no X display besides.
bool onWayland(const HostOptions& options, bool hostedByFramework) {
    if (options.x11 || options.window)
        return false;
    if (options.wayland)
        return true;
    // The dialogs stay on X (XWayland) where there is one.
    const char* x = std::getenv("DISPLAY");
    if (!isSaverSwitch(options.programCommandLine) && x && *x)
        return false;
    return !hostedByFramework && wayland::compositorReachable();
}

int runOnWayland(const HostOptions& options, const std::vector<std::string>& arguments,
                 ProgramEntry entry) {
    if (options.windowId != 0 || options.rootWindow)
        return refuse(
            "vantelle: bad host option '--window-id': hosted runs are X only (try --x11)");
    std::string error;
    wayland::WaylandOptions waylandOptions{options.output, platform::host::savedPasswordProtection,
                                           !isSaverSwitch(options.programCommandLine)};
    std::unique_ptr<platform::Backend> backend = wayland::openWaylandBackend(waylandOptions, error);
    if (!backend)
        return refuse(error);
    platform::start(*backend);
    StartedProgram program = prepareProgram(options, arguments);
    int exitCode = 0;
    try {
        exitCode = callEntry(entry, program);
    } catch (const wayland::CannotLock& refused) {
        platform::host::destroyProgramWindows();
        std::fprintf(stderr, "vantelle: the saver cannot lock the session: %s\n",
                     refused.reason.c_str());
        exitCode = session::kExitRefusedUnsafe;
    }
    platform::setBackend(nullptr);
    return exitCode;
}

int runOnDisplay(const HostOptions& options, const std::vector<std::string>& arguments,
                 ProgramEntry entry, bool hostedByFramework) {
    if (const auto message = headlessOnlyOption(options))
        return refuse(*message);
    if (onWayland(options, hostedByFramework))
        return runOnWayland(options, arguments, entry);
    if (!options.output.empty())
        return refuse("vantelle: bad host option '--output': only for a saver on Wayland");
    std::string error;
    sdl::SdlOptions sdlOptions{options.window, options.screenWidth, options.screenHeight};
    // The configuration dialog and its companions are desktop windows;
    // only the saver takes the screen, or the window it is given.
    const bool saver = isSaverSwitch(options.programCommandLine);
    sdlOptions.desktopWindows = !saver;
    sdlOptions.dpi = options.dpi;
    if (saver) {
        sdlOptions.hostedWindow = options.windowId;
        sdlOptions.rootWindow = options.rootWindow;
        sdlOptions.mustHoldInput = platform::host::savedPasswordProtection;
    }
    if (saver && !options.window && options.windowId == 0 && !options.rootWindow &&
        std::getenv("DISPLAY") != nullptr) {
        platform::host::configureDrives(options.root);
        if (watchdog::wanted())
            watchdog::becomeWatchdog(arguments);
    }
    std::unique_ptr<platform::Backend> backend = sdl::openSdlBackend(sdlOptions, error);
    if (!backend)
        return refuse(error);
    platform::start(*backend);
    StartedProgram program = prepareProgram(options, arguments);
    // An installed program's new user starts with its sample pictures.
    const std::string c = platform::host::driveCFolder();
    if (const auto samples = installedSamples(); samples && !c.empty() && options.root.empty())
        copySamplesIfMissing(*samples, c);
    const int exitCode = callEntry(entry, program);
    platform::setBackend(nullptr);
    return exitCode;
}

int runWatcher(const HostOptions& options, const std::vector<std::string>& arguments) {
    if (options.headless)
        return refuse("vantelle: bad host option '--watch': not with --headless");
    if (const auto message = headlessOnlyOption(options))
        return refuse(*message);
    if (!options.programCommandLine.empty()) {
        return refuse("vantelle: bad host option '--watch': takes no program command line ('" +
                      options.programCommandLine + "')");
    }
    platform::host::configureDrives(options.root);
    platform::host::setRelaunchOptions(relaunchOptions(arguments));
    return watch::runWatcher(displayName(options), !options.x11);
}

}  // namespace

// The window of the screen-saver frameworks' convention, when no option
// names one.
bool takeFrameworkWindow(HostOptions& options, std::string& error) {
    const char* given = std::getenv("XSCREENSAVER_WINDOW");
    if (options.headless || options.windowId != 0 || options.rootWindow || given == nullptr)
        return true;
    const auto id = parseWindowId(given);
    if (!id) {
        error = "vantelle: bad XSCREENSAVER_WINDOW '" + headless::printableText(given) +
                "': expected a window id, decimal or 0x hexadecimal";
        return false;
    }
    options.windowId = *id;
    return true;
}

int run(int argc, char** argv, ProgramEntry entry) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    ParseResult parsed = parseHostOptions(arguments);
    if (!parsed.options)
        return refuse(parsed.error);
    HostOptions& options = *parsed.options;
    std::string error;
    const bool hostedByOption = options.windowId != 0 || options.rootWindow;
    if (!takeFrameworkWindow(options, error))
        return refuse(error);
    const bool hostedByFramework = options.windowId != 0 && !hostedByOption;
    if (options.help || options.version) {
        std::fputs(options.help ? usageText() : versionText(), stdout);
        std::fputs(options.help ? "" : "\n", stdout);
        return 0;
    }
    session::forbidBusAutolaunch();
    // Runs started from this one draw where they are asked to, not here.
    std::vector<std::string> relayed = arguments;
    HostOptions hosting;
    takeHostingOptions(relayed, hosting);
    if (options.watch)
        return runWatcher(options, relayed);
    session::catchEndSignals();
    const int exitCode = options.headless
                             ? runHeadless(options, relayed, entry)
                             : runOnDisplay(options, relayed, entry, hostedByFramework);
    platform::host::releaseSaverLocks();
    return exitCode;
}

}  // namespace host
