#include "backends/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backends/screen/logical_dpi.h"
#include "backends/screen/monitor_layout.h"
#include "backends/sdl/cover_keeper.h"
#include "backends/sdl/hosted_window.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_keys.h"
#include "backends/sdl/window_surface_presenter.h"
#include "backends/sdl/x11_desktop_window.h"
#include "backends/sdl/x11_dpi.h"
#include "backends/sdl/x11_grab.h"
#include "backends/sdl/x11_key_presses.h"
#include "backends/sdl/x11_monitors.h"
#include "backends/sdl/x11_wait.h"
#include "backends/session/end_signals.h"
#include "backends/session/run_refused.h"
#include "backends/text/ansi_text.h"
#include "backends/watchdog/watchdog_link.h"

namespace sdl {

namespace {

using platform::InputEvent;

constexpr int kDefaultWindowWidth = 640;
constexpr int kDefaultWindowHeight = 480;
// How often held grabs are asked for again, raising the window with them,
// for desktops that do not tell a covered window it is covered.
constexpr std::uint32_t kGrabRefreshMs = 1000;
// The longest a wait goes without looking for an end signal.
constexpr int kSignalCheckMs = 100;
// How long a protected saver may ask for the input before it gives up.
constexpr std::uint32_t kMustHoldWithinMs = 2000;
// A server may set its monitors anew only when asked to look at its outputs
// after it told of a new screen size (a nested one that was resized does):
// this much later the outputs are probed and the screen read again.
constexpr std::int32_t kScreenSettleMs = 500;

class SdlBackend : public platform::Backend {
  public:
    ~SdlBackend() override;
    bool open(const SdlOptions& options, std::string& error);

    SIZE screenSize() override {
        return SIZE{static_cast<std::int16_t>(width_), static_cast<std::int16_t>(height_)};
    }
    void present(const std::uint32_t* pixels, int width, int height,
                 const std::vector<RECT>& changed) override;
    bool pollInput(InputEvent& event) override;
    std::uint32_t nowMs() override { return SDL_GetTicks() - startTicks_; }
    void waitUntil(std::uint32_t ms) override;
    std::time_t startTime() override { return startTime_; }
    void playSound(const platform::SoundClip& clip) override;
    void stopSound() override;
    void showCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
    void warpCursor(int x, int y) override {
        if (hosted_)
            return;
        if (window_)
            SDL_WarpMouseInWindow(window_, x + primary_.x, y + primary_.y);
        else
            SDL_WarpMouseGlobal(x, y);
    }
    void grabInput(bool grab) override;
    void keepPasswordDelay(unsigned wrongInARow, std::uint32_t msLeft) override {
        watchdog_.keepPasswordDelay(wrongInARow, msLeft);
    }
    bool keptPasswordDelay(unsigned& wrongInARow, std::uint32_t& msLeft) override {
        return watchdog_.keptPasswordDelay(wrongInARow, msLeft);
    }
    int logicalDpi() override { return dpi_; }

    bool showsDesktopWindows() override { return desktopWindows_; }
    void presentWindow(const platform::DesktopWindow& window,
                       const std::vector<RECT>& changed) override;
    void closeWindow(std::uint16_t id) override;

  private:
    // One layer window shown on the desktop.
    struct Desktop {
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        RECT place{};
        std::string title;
        std::uint16_t owner = 0;
        bool active = false;
        bool modal = false;
        bool dialog = false;
    };

    bool openDesktop(std::string& error);
    Desktop* desktopOf(Uint32 sdlWindowId);
    void createDesktop(Desktop& desktop, const platform::DesktopWindow& window);
    void placeDesktop(Desktop& desktop, const platform::DesktopWindow& window);
    static void destroyDesktop(Desktop& desktop);
    static void focusIfActive(Desktop& desktop, const platform::DesktopWindow& window);
    void toScreen(Uint32 sdlWindowId, int& x, int& y);
    void followMove(Uint32 sdlWindowId);
    void refuseMinimise(Uint32 sdlWindowId);

    bool initVideo(std::string& error);
    bool openCovering();
    SDL_Window* createCover(const XScreen& screen);
    void showCover();
    void replaceCover();
    void followScreen(bool probeOutputs = false);
    void settleScreen();
    void keepCover(const SDL_SysWMmsg& message);
    void askForInput();
    bool openHosted(const SdlOptions& options, std::string& error);
    void startClock();
    void openGrab();
    void takeInputBack();
    void noteInput(bool held);
    void translate(const SDL_Event& event);
    void pushKey(InputEvent::Kind kind, const SDL_KeyboardEvent& key);
    void pushMouse(InputEvent::Kind kind, int x, int y, int button);
    std::vector<char> charactersNoKeyGave(const char* utf8) const;
    void retryGrab();
    void refuseUnlessHeld();
    void redrawWindow(Uint32 sdlWindowId);
    void followResize(int width, int height);
    void toLayer(Uint32 sdlWindowId, int& x, int& y);

    SDL_Window* window_ = nullptr;
    WindowSurfacePresenter presenter_;
    SdlAudio audio_;
    // The layer's screen; on a screen of several monitors, the primary one.
    int width_ = 0;
    int height_ = 0;
    // Where the layer's screen shows in the window; the rest stays black.
    screen::Monitor primary_{};
    bool hosted_ = false;  // the window is another client's, and so is the input
    bool hostedGone_ = false;
    bool rootHosted_ = false;  // that window is the root window
    std::uint32_t startTicks_ = 0;
    std::time_t startTime_ = 0;
    bool grabWanted_ = false;
    std::function<bool()> mustHoldInput_;
    std::optional<bool> protected_;  // asked at the first grab
    std::uint32_t firstGrabMs_ = 0;
    // The covering window of the whole X screen, made hidden and shown when
    // the saver first wants the input (and holds it, when it must).
    bool covering_ = false;
    bool coverShown_ = false;
    bool everHeld_ = false;
    int coverWidth_ = 0;
    int coverHeight_ = 0;
    CoverKeeper keeper_;
    bool screenUnsettled_ = false;
    std::uint32_t screenChangedMs_ = 0;
    X11Grab x11Grab_{nullptr};
    watchdog::WatchdogLink watchdog_;  // a protected saver's, when its watchdog started it
    XWait xWait_;
    X11KeyPresses keyPresses_;
    std::uint32_t lastGrabMs_ = 0;
    bool lastKeyHadCode_ = false;
    bool desktopWindows_ = false;
    int dpi_ = 96;
    bool windowClosed_ = false;  // the quit request that follows it is the same
    std::map<std::uint16_t, Desktop> desktops_;
    std::deque<InputEvent> pending_;
};

SdlBackend::~SdlBackend() {
    for (auto& [id, desktop] : desktops_)
        destroyDesktop(desktop);
    if (window_ && rootHosted_)
        restoreRootBackground(window_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_Quit();
}

// SDL falls back on drivers that show nothing; only asked for by name are
// they a display.
bool showsNothing(const char* driver) {
    const std::string name = driver != nullptr ? driver : "";
    return (name == "offscreen" || name == "dummy") && !SDL_getenv("SDL_VIDEODRIVER");
}

// A display that was just let go of, or one still starting, refuses a new
// connection now and then: a saver asked to start then tries a few times
// before it gives up.
bool SdlBackend::initVideo(std::string& error) {
    constexpr int attempts = 10;
    constexpr Uint32 pauseMs = 100;
    for (int attempt = 1;; ++attempt) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            if (!showsNothing(SDL_GetCurrentVideoDriver())) {
                return true;
            }
            error = "vantelle: no display to open; try --headless";
            // Not SDL_Quit, which clears the hints that open() has set.
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        } else {
            error = std::string("vantelle: cannot open the display (") + SDL_GetError() +
                    "); try --headless";
        }
        if (attempt == attempts || (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))) {
            return false;
        }
        SDL_Delay(pauseMs);
    }
}

bool SdlBackend::open(const SdlOptions& options, std::string& error) {
    // A saver that loses the focus to its own password prompt stays shown.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    // The end signals are the host's: SDL would make them a close request,
    // which a protected saver answers with its password prompt.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // How desktops list the saver's own inhibition of their screen saver.
    SDL_SetHint(SDL_HINT_APP_NAME, "Vantelle");
    SDL_SetHint(SDL_HINT_SCREENSAVER_INHIBIT_ACTIVITY_NAME, "Screen saver running");
    // Only a saver that covers the screen keeps the X screen saver off; a
    // dialog left open or a hosted run must not stop the idle watcher, nor
    // the framework that hosts it.
    bool covers = !options.desktopWindows && options.hostedWindow == 0 && !options.rootWindow;
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, covers ? "0" : "1");
    WindowSurfacePresenter::preferPlainFramebuffer();
    if (!initVideo(error)) {
        return false;
    }
    keyPresses_.watch();
    dpi_ = screen::logicalDpi(options.dpi, options.dpi != 0 ? std::nullopt : readXftDpi(),
                              SDL_getenv("GDK_SCALE"));
    mustHoldInput_ = options.mustHoldInput;
    if (options.desktopWindows)
        return openDesktop(error);
    if (options.hostedWindow != 0 || options.rootWindow) {
        if (!openHosted(options, error))
            return false;
    } else if (options.window) {
        window_ = SDL_CreateWindow("Vantelle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width > 0 ? options.width : kDefaultWindowWidth,
                                   options.height > 0 ? options.height : kDefaultWindowHeight, 0);
    } else if (!openCovering()) {
        // Not on X: the desktop's size from the start, as without a window
        // manager to honour the full-screen request the window keeps the
        // size it was made with.
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            window_ = SDL_CreateWindow("Vantelle", 0, 0, desktop.w, desktop.h,
                                       SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
        }
    }
    if (!window_ || !presenter_.open(window_)) {
        error =
            std::string("vantelle: cannot open a window on the display (") + SDL_GetError() + ")";
        return false;
    }
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    if (primary_.width == 0)
        primary_ = screen::Monitor{0, 0, windowWidth, windowHeight};
    width_ = std::clamp(primary_.width, 1, 32767);
    height_ = std::clamp(primary_.height, 1, 32767);
    presenter_.placeFrameAt(primary_.x, primary_.y);
    if (!hosted_)
        openGrab();
    xWait_.use(window_);
    startClock();
    return true;
}

// On X the saver's window is the whole X screen, every monitor, at once: a
// window the window manager leaves alone (override-redirect) takes its place
// without waiting for an answer, and nothing the manager does stacks or
// focuses over it. The layer's screen is the primary monitor.
bool SdlBackend::openCovering() {
    XScreen screen;
    if (!readXScreen(screen))
        return false;
    window_ = createCover(screen);
    primary_ = screen.monitors.front();
    covering_ = true;
    return true;
}

// Hidden until the saver wants the input: a protected saver must not look
// locked while another client holds the keyboard.
SDL_Window* SdlBackend::createCover(const XScreen& screen) {
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
    SDL_Window* window =
        SDL_CreateWindow("Vantelle", 0, 0, screen.width, screen.height,
                         SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN);
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "0");
    coverWidth_ = screen.width;
    coverHeight_ = screen.height;
    return window;
}

void SdlBackend::showCover() {
    CoverKeeper::blackenOnMap(window_);
    SDL_ShowWindow(window_);
    coverShown_ = true;
    keeper_.keep(window_, coverWidth_, coverHeight_);
}

// Another client destroyed the cover: a new one takes its place, shown as
// the old one was, with the frame it showed.
void SdlBackend::replaceCover() {
    XScreen screen;
    if (!readXScreen(screen))
        return;
    SDL_Window* old = window_;
    window_ = createCover(screen);
    CoverKeeper::destroyDestroyed(old);
    coverShown_ = false;
    if (window_ == nullptr || !presenter_.open(window_))
        throw session::RunRefused{std::string("cannot cover the screen again (") + SDL_GetError() +
                                  ")"};
    presenter_.placeFrameAt(primary_.x, primary_.y);
    x11Grab_ = X11Grab(window_);
    if (grabWanted_)
        askForInput();
    else
        showCover();
    presenter_.redraw();
}

// The X screen grew, shrank or has other monitors: the cover takes its whole
// size at once, and the layer's screen is the primary monitor as it is now.
void SdlBackend::followScreen(bool probeOutputs) {
    XScreen screen;
    if (!readXScreen(screen, probeOutputs))
        return;
    coverWidth_ = screen.width;
    coverHeight_ = screen.height;
    primary_ = screen.monitors.front();
    width_ = std::clamp(primary_.width, 1, 32767);
    height_ = std::clamp(primary_.height, 1, 32767);
    keeper_.resize(coverWidth_, coverHeight_);
    presenter_.placeFrameAt(primary_.x, primary_.y);
}

void SdlBackend::settleScreen() {
    if (screenUnsettled_ && platform::msFromTo(screenChangedMs_, nowMs()) >= kScreenSettleMs) {
        screenUnsettled_ = false;
        followScreen(true);
    }
}

void SdlBackend::keepCover(const SDL_SysWMmsg& message) {
    switch (keeper_.handle(message)) {
        case CoverKeeper::Change::Unmapped:
            x11Grab_.lost();
            break;
        case CoverKeeper::Change::Destroyed:
            replaceCover();
            break;
        case CoverKeeper::Change::ScreenChanged:
            followScreen();
            screenUnsettled_ = true;
            screenChangedMs_ = nowMs();
            break;
        case CoverKeeper::Change::Nothing:
            break;
    }
}

bool SdlBackend::openHosted(const SdlOptions& options, std::string& error) {
    unsigned long id = options.hostedWindow;
    if (options.rootWindow) {
        XScreen screen;
        if (!readXScreen(screen)) {
            error = "vantelle: --root-window needs an X display";
            return false;
        }
        id = screen.root;
    }
    window_ = adoptHostedWindow(id);
    if (!window_) {
        error = "vantelle: cannot draw into the window " + std::to_string(id) + " (no such window)";
        return false;
    }
    hosted_ = true;
    rootHosted_ = options.rootWindow;
    return true;
}

void SdlBackend::startClock() {
    startTicks_ = SDL_GetTicks();
    startTime_ = std::time(nullptr);
}

// The screen is the desktop; windows come and go with the layer's.
bool SdlBackend::openDesktop(std::string& error) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        error = std::string("vantelle: cannot read the desktop's size (") + SDL_GetError() + ")";
        return false;
    }
    desktopWindows_ = true;
    width_ = std::clamp(mode.w, 1, 32767);
    height_ = std::clamp(mode.h, 1, 32767);
    startClock();
    return true;
}

void SdlBackend::destroyDesktop(Desktop& desktop) {
    if (desktop.texture)
        SDL_DestroyTexture(desktop.texture);
    if (desktop.renderer)
        SDL_DestroyRenderer(desktop.renderer);
    if (desktop.window)
        SDL_DestroyWindow(desktop.window);
    desktop = Desktop{};
}

// A captioned window is decorated and takes the focus; other popups (a
// drop-down list) float bare above the rest.
void SdlBackend::createDesktop(Desktop& desktop, const platform::DesktopWindow& window) {
    const int width = std::max(1, window.client.right - window.client.left);
    const int height = std::max(1, window.client.bottom - window.client.top);
    // Hidden until the window manager has been told what it is.
    const Uint32 flags = SDL_WINDOW_HIDDEN |
                         (window.captioned ? 0
                                           : SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                                 SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_POPUP_MENU);
    desktop.window = SDL_CreateWindow(window.title.c_str(), window.client.left, window.client.top,
                                      width, height, flags);
    const auto owner = desktops_.find(window.owner);
    SDL_Window* ownerWindow = owner != desktops_.end() ? owner->second.window : nullptr;
    if (desktop.window) {
        setDesktopWindowHints(desktop.window,
                              DesktopWindowHints{window.dialog, window.captioned, ownerWindow,
                                                 window.captioned && window.modal, width, height});
        SDL_ShowWindow(desktop.window);
    }
    // Software, straight to the window: an OpenGL stack without a GPU is a
    // software one, whose threads make each frame wait its turn on a busy
    // machine.
    if (desktop.window)
        desktop.renderer = SDL_CreateRenderer(desktop.window, -1, SDL_RENDERER_SOFTWARE);
    if (desktop.renderer)
        desktop.texture = SDL_CreateTexture(desktop.renderer, SDL_PIXELFORMAT_XRGB8888,
                                            SDL_TEXTUREACCESS_STREAMING, width, height);
    xWait_.use(desktop.window);
    desktop.place = window.client;
    desktop.title = window.title;
    desktop.owner = window.owner;
    desktop.modal = window.modal;
    desktop.dialog = window.dialog;
    if (window.captioned && ownerWindow && desktop.window)
        SDL_SetWindowModalFor(desktop.window, ownerWindow);
    desktop.active = false;
    focusIfActive(desktop, window);
}

// The window the layer made active gets the desktop's focus, once.
void SdlBackend::focusIfActive(Desktop& desktop, const platform::DesktopWindow& window) {
    if (window.active && !desktop.active && desktop.window) {
        SDL_RaiseWindow(desktop.window);
        SDL_SetWindowInputFocus(desktop.window);
    }
    desktop.active = window.active;
}

void SdlBackend::placeDesktop(Desktop& desktop, const platform::DesktopWindow& window) {
    const RECT& was = desktop.place;
    const RECT& now = window.client;
    if (now.right - now.left != was.right - was.left ||
        now.bottom - now.top != was.bottom - was.top || window.owner != desktop.owner) {
        destroyDesktop(desktop);
        createDesktop(desktop, window);
        return;
    }
    if (now.left != was.left || now.top != was.top)
        SDL_SetWindowPosition(desktop.window, now.left, now.top);
    if (window.title != desktop.title)
        SDL_SetWindowTitle(desktop.window, window.title.c_str());
    if (window.modal != desktop.modal && window.captioned)
        setModalState(desktop.window, window.modal);
    desktop.modal = window.modal;
    desktop.place = now;
    desktop.title = window.title;
    focusIfActive(desktop, window);
}

void SdlBackend::presentWindow(const platform::DesktopWindow& window,
                               const std::vector<RECT>& changed) {
    auto [found, created] = desktops_.try_emplace(window.id);
    Desktop& desktop = found->second;
    if (created)
        createDesktop(desktop, window);
    else
        placeDesktop(desktop, window);
    if (!desktop.texture)
        return;
    const int width = window.client.right - window.client.left;
    const int height = window.client.bottom - window.client.top;
    for (const RECT& r : changed) {
        SDL_Rect area;
        area.x = std::clamp<int>(r.left, 0, width);
        area.y = std::clamp<int>(r.top, 0, height);
        area.w = std::clamp<int>(r.right, 0, width) - area.x;
        area.h = std::clamp<int>(r.bottom, 0, height) - area.y;
        if (area.w <= 0 || area.h <= 0)
            continue;
        const std::uint32_t* first =
            window.pixels + static_cast<std::size_t>(area.y) * window.stride + area.x;
        SDL_UpdateTexture(desktop.texture, &area, first, window.stride * 4);
    }
    SDL_RenderClear(desktop.renderer);
    SDL_RenderCopy(desktop.renderer, desktop.texture, nullptr, nullptr);
    SDL_RenderPresent(desktop.renderer);
}

// The window it belonged to takes the focus back, as a desktop's window
// manager gives it to a dialog's owner; a popup may have held the focus
// too.
void SdlBackend::closeWindow(std::uint16_t id) {
    const auto found = desktops_.find(id);
    if (found == desktops_.end())
        return;
    const std::uint16_t owner = found->second.owner;
    destroyDesktop(found->second);
    desktops_.erase(found);
    const auto next = desktops_.find(owner);
    if (next != desktops_.end() && next->second.window) {
        SDL_RaiseWindow(next->second.window);
        SDL_SetWindowInputFocus(next->second.window);
    }
}

SdlBackend::Desktop* SdlBackend::desktopOf(Uint32 sdlWindowId) {
    for (auto& [id, desktop] : desktops_) {
        if (desktop.window && SDL_GetWindowID(desktop.window) == sdlWindowId)
            return &desktop;
    }
    return nullptr;
}

// A desktop window's point on the layer's screen.
void SdlBackend::toScreen(Uint32 sdlWindowId, int& x, int& y) {
    if (const Desktop* desktop = desktopOf(sdlWindowId)) {
        x += desktop->place.left;
        y += desktop->place.top;
    }
}

// The window manager places a decorated window's frame where the window
// was asked to be, and the user drags it: the layer's window follows the
// client area to where the X server has it.
void SdlBackend::followMove(Uint32 sdlWindowId) {
    for (auto& [id, desktop] : desktops_) {
        if (!desktop.window || SDL_GetWindowID(desktop.window) != sdlWindowId)
            continue;
        int x = 0, y = 0;
        if (!rootOrigin(desktop.window, x, y))
            SDL_GetWindowPosition(desktop.window, &x, &y);
        if (x == desktop.place.left && y == desktop.place.top)
            return;
        const int width = desktop.place.right - desktop.place.left;
        const int height = desktop.place.bottom - desktop.place.top;
        desktop.place =
            RECT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                 static_cast<std::int16_t>(x + width), static_cast<std::int16_t>(y + height)};
        InputEvent moved;
        moved.kind = InputEvent::Kind::Moved;
        moved.window = id;
        moved.x = x;
        moved.y = y;
        pending_.push_back(moved);
        return;
    }
}

// Some window managers offer to minimise any window whatever its hints say
// (openbox does); a dialog, and the owners it is modal over with it, would
// then be gone from the screen with the program waiting for an answer.
void SdlBackend::refuseMinimise(Uint32 sdlWindowId) {
    const Desktop* desktop = desktopOf(sdlWindowId);
    if (desktop != nullptr && desktop->dialog)
        SDL_RestoreWindow(desktop->window);
}

void SdlBackend::present(const std::uint32_t* pixels, int width, int height,
                         const std::vector<RECT>& changed) {
    // Nothing asked for the input (nothing covers the layer's whole screen):
    // the cover shows as it is.
    if (covering_ && !coverShown_ && !grabWanted_)
        showCover();
    presenter_.present(pixels, width, height, changed);
}

// A hosted window's owner may resize it: the frame stays centred in it.
void SdlBackend::followResize(int width, int height) {
    if (hosted_)
        presenter_.placeFrameAt((width - width_) / 2, (height - height_) / 2);
}

void SdlBackend::redrawWindow(Uint32 sdlWindowId) {
    if (Desktop* desktop = desktopOf(sdlWindowId)) {
        if (desktop->texture) {
            SDL_RenderClear(desktop->renderer);
            SDL_RenderCopy(desktop->renderer, desktop->texture, nullptr, nullptr);
            SDL_RenderPresent(desktop->renderer);
        }
    } else {
        presenter_.redraw();
    }
}

void SdlBackend::pushKey(InputEvent::Kind kind, const SDL_KeyboardEvent& key) {
    const int virtualKey = virtualKeyOf(key.keysym.sym, key.keysym.scancode);
    if (kind == InputEvent::Kind::KeyDown)
        lastKeyHadCode_ = virtualKey != 0;
    if (virtualKey == 0)
        return;
    InputEvent event;
    event.kind = kind;
    event.virtualKey = virtualKey;
    pending_.push_back(event);
}

void SdlBackend::pushMouse(InputEvent::Kind kind, int x, int y, int button) {
    InputEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.button = button;
    pending_.push_back(event);
}

int buttonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// A point of a window in the layer's screen: a desktop window's by its
// place, the saver's folded onto the primary monitor.
void SdlBackend::toLayer(Uint32 sdlWindowId, int& x, int& y) {
    if (desktopWindows_)
        toScreen(sdlWindowId, x, y);
    else
        screen::foldOntoMonitor(primary_, x, y);
}

bool isInput(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return true;
        default:
            return false;
    }
}

void SdlBackend::translate(const SDL_Event& event) {
    keyPresses_.note(event);
    if (hosted_) {
        hostedGone_ = hostedGone_ || hostedWindowGone(event);
        if (isInput(event))
            return;  // the window's owner's
    }
    switch (event.type) {
        case SDL_KEYDOWN:
            if (keyPresses_.pressed(event.key))
                pushKey(InputEvent::Kind::KeyDown, event.key);
            break;
        case SDL_KEYUP:
            pushKey(InputEvent::Kind::KeyUp, event.key);
            break;
        case SDL_TEXTINPUT:
            for (const char c : charactersNoKeyGave(event.text.text)) {
                InputEvent typed;
                typed.kind = InputEvent::Kind::Char;
                typed.character = c;
                pending_.push_back(typed);
            }
            break;
        case SDL_MOUSEMOTION: {
            int x = event.motion.x, y = event.motion.y;
            toLayer(event.motion.windowID, x, y);
            pushMouse(InputEvent::Kind::MouseMove, x, y, 0);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const int button = buttonOf(event.button.button); button >= 0) {
                int x = event.button.x, y = event.button.y;
                toLayer(event.button.windowID, x, y);
                pushMouse(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown
                                                            : InputEvent::Kind::ButtonUp,
                          x, y, button);
            }
            break;
        case SDL_MOUSEWHEEL: {
            InputEvent wheel;
            wheel.kind = InputEvent::Kind::Wheel;
            wheel.x = event.wheel.mouseX;
            wheel.y = event.wheel.mouseY;
            toLayer(event.wheel.windowID, wheel.x, wheel.y);
            const bool flipped = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
            wheel.wheelSteps = flipped ? -event.wheel.y : event.wheel.y;
            if (wheel.wheelSteps != 0)
                pending_.push_back(wheel);
            break;
        }
        case SDL_QUIT: {
            if (windowClosed_) {
                windowClosed_ = false;
                break;
            }
            InputEvent close;
            close.kind = InputEvent::Kind::Close;
            pending_.push_back(close);
            break;
        }
        case SDL_SYSWMEVENT:
            keepCover(*event.syswm.msg);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE && desktopWindows_) {
                windowClosed_ = true;
                InputEvent close;
                close.kind = InputEvent::Kind::Close;
                pending_.push_back(close);
            } else if (event.window.event == SDL_WINDOWEVENT_MOVED ||
                       event.window.event == SDL_WINDOWEVENT_SHOWN) {
                if (desktopWindows_)
                    followMove(event.window.windowID);
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                redrawWindow(event.window.windowID);
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                followResize(event.window.data1, event.window.data2);
                redrawWindow(event.window.windowID);
            } else if (event.window.event == SDL_WINDOWEVENT_HIDDEN ||
                       event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                x11Grab_.lost();
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    refuseMinimise(event.window.windowID);
            }
            break;
        default:
            break;
    }
}

// TranslateMessage makes the characters of keys with VK_ codes, as on a US
// keyboard; text input adds only what it cannot: characters beyond ASCII,
// and those of keys without a code.
std::vector<char> SdlBackend::charactersNoKeyGave(const char* utf8) const {
    std::vector<char> out;
    for (const char c : text::ansiOf(utf8)) {
        if (static_cast<unsigned char>(c) >= 0x80 || !lastKeyHadCode_)
            out.push_back(c);
    }
    return out;
}

bool SdlBackend::pollInput(InputEvent& event) {
    SDL_Event sdlEvent;
    while (pending_.empty() && SDL_PollEvent(&sdlEvent)) {
        translate(sdlEvent);
    }
    if (grabWanted_ && x11Grab_.takenAway())
        takeInputBack();
    if (pending_.empty())
        return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
}

// Waits in slices, so that an end signal, which SDL's wait may not notice,
// ends it within one.
void SdlBackend::waitUntil(std::uint32_t ms) {
    for (;;) {
        if (session::endSignalled() || hostedGone_ || (hosted_ && hostedWindowRefused()))
            throw session::SessionEnded{};
        retryGrab();
        settleScreen();
        if (!pending_.empty())
            return;
        const std::int32_t left = static_cast<std::int32_t>(ms - nowMs());
        if (left <= 0)
            return;
        const int slice = std::min<int>(left, kSignalCheckMs);
        if (xWait_.active() ? xWait_.wait(slice) : SDL_WaitEventTimeout(nullptr, slice))
            return;
    }
}

void SdlBackend::playSound(const platform::SoundClip& clip) {
    audio_.play(clip);
}

void SdlBackend::stopSound() {
    audio_.stop();
}

// A hosted saver leaves the input to its window's owner.
void SdlBackend::grabInput(bool grab) {
    if (!window_ || hosted_)
        return;
    grabWanted_ = grab;
    // For a window manager: nothing else may be stacked over the saver.
    SDL_SetWindowAlwaysOnTop(window_, grab ? SDL_TRUE : SDL_FALSE);
    if (x11Grab_.active()) {
        if (grab) {
            if (!protected_) {
                protected_ = mustHoldInput_ && mustHoldInput_();
                firstGrabMs_ = nowMs();
            }
            askForInput();
        } else {
            x11Grab_.release();
        }
        return;
    }
    SDL_SetWindowGrab(window_, grab ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowKeyboardGrab(window_, grab ? SDL_TRUE : SDL_FALSE);
}

// Under a watchdog, the first hold takes the input over from its cover, if
// it holds it, and then tells the watchdog that the saver's window is up.
void SdlBackend::openGrab() {
    x11Grab_ = X11Grab(window_);
    watchdog_.takeFromEnvironment();
    x11Grab_.takeOverFrom(watchdog_.coverToTakeOver());
}

// Shows the cover, focuses it and takes the input; a protected saver's cover
// shows only once the input is held.
void SdlBackend::askForInput() {
    if (covering_ && !coverShown_) {
        // A watchdog's cover holds the screen and the input until ours is
        // up: ours shows first, then takes the input over from it.
        if (*protected_ && !x11Grab_.takingOver()) {
            if (!x11Grab_.holdBeforeShown())
                return;
            // From the first grab on, the saver's death must leave the input
            // held: its watchdog keeps the connection that holds it.
            watchdog_.windowUp(x11Grab_.connection(), x11Grab_.window());
        }
        showCover();
    }
    noteInput(x11Grab_.focusAndHold(window_));
}

void SdlBackend::takeInputBack() {
    noteInput(x11Grab_.hold());
}

// The watchdog learns of the input held before other clients may act again,
// so that the saver's death in between still leaves it held.
void SdlBackend::noteInput(bool held) {
    if (held)
        watchdog_.windowUp(x11Grab_.connection(), x11Grab_.window());
    x11Grab_.letOthersIn();
    everHeld_ = held || everHeld_;
    lastGrabMs_ = nowMs();
}

// A protected saver that another client keeps from the input must not stay
// up looking locked.
void SdlBackend::refuseUnlessHeld() {
    if (!protected_.value_or(false) || everHeld_ ||
        platform::msFromTo(firstGrabMs_, nowMs()) < static_cast<std::int32_t>(kMustHoldWithinMs))
        return;
    const char* what = !x11Grab_.keyboardHeld() && !x11Grab_.pointerHeld()
                           ? "the keyboard and the pointer"
                       : !x11Grab_.keyboardHeld() ? "the keyboard"
                                                  : "the pointer";
    throw session::RunRefused{std::string("not locking the screen: another program holds ") + what};
}

// A grab that another client holds is asked for again at every wait until it
// is had, and the focus taken back at every wait that finds it elsewhere;
// held ones are asked for again now and then, which raises the window back
// over any that another client put on top of it unannounced.
void SdlBackend::retryGrab() {
    if (!grabWanted_)
        return;
    if (x11Grab_.active()) {
        if (covering_ && !coverShown_) {
            askForInput();
            refuseUnlessHeld();
            return;
        }
        refuseUnlessHeld();
        if (x11Grab_.takenAway() || !x11Grab_.held() || x11Grab_.focusElsewhere() ||
            nowMs() - lastGrabMs_ >= kGrabRefreshMs) {
            takeInputBack();
        }
        return;
    }
    // SDL holds a grab only while its window has the focus: until it does,
    // ask for the focus and the grab again.
    if (SDL_GetGrabbedWindow() == window_)
        return;
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
    grabInput(false);
    grabInput(true);
}

}  // namespace

std::unique_ptr<platform::Backend> openSdlBackend(const SdlOptions& options, std::string& error) {
    auto backend = std::make_unique<SdlBackend>();
    if (!backend->open(options, error))
        return nullptr;
    return backend;
}

}  // namespace sdl
