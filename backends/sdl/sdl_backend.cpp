#include "backends/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "backends/screen/monitor_layout.h"
#include "backends/sdl/hosted_window.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_keys.h"
#include "backends/sdl/window_surface_presenter.h"
#include "backends/sdl/x11_grab.h"
#include "backends/sdl/x11_monitors.h"
#include "backends/sdl/x11_wait.h"
#include "backends/session/end_signals.h"
#include "backends/text/ansi_text.h"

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
    };

    bool openDesktop(std::string& error);
    Desktop* desktopOf(Uint32 sdlWindowId);
    void createDesktop(Desktop& desktop, const platform::DesktopWindow& window);
    void placeDesktop(Desktop& desktop, const platform::DesktopWindow& window);
    static void destroyDesktop(Desktop& desktop);
    static void focusIfActive(Desktop& desktop, const platform::DesktopWindow& window);
    void toScreen(Uint32 sdlWindowId, int& x, int& y);

    bool initVideo(std::string& error);
    bool openCovering();
    bool openHosted(const SdlOptions& options, std::string& error);
    void startClock();
    void takeInputBack();
    void translate(const SDL_Event& event);
    void pushKey(InputEvent::Kind kind, const SDL_KeyboardEvent& key);
    void pushMouse(InputEvent::Kind kind, int x, int y, int button);
    std::vector<char> charactersNoKeyGave(const char* utf8) const;
    void retryGrab();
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
    std::uint32_t startTicks_ = 0;
    std::time_t startTime_ = 0;
    bool grabWanted_ = false;
    X11Grab x11Grab_{nullptr};
    XWait xWait_;
    std::uint32_t lastGrabMs_ = 0;
    bool lastKeyHadCode_ = false;
    bool desktopWindows_ = false;
    bool windowClosed_ = false;  // the quit request that follows it is the same
    std::map<std::uint16_t, Desktop> desktops_;
    std::deque<InputEvent> pending_;
};

SdlBackend::~SdlBackend() {
    for (auto& [id, desktop] : desktops_)
        destroyDesktop(desktop);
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
            SDL_Quit();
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
    // Only a saver that covers the screen keeps the X screen saver off; a
    // dialog left open or a hosted run must not stop the idle watcher, nor
    // the framework that hosts it.
    bool covers = !options.desktopWindows && options.hostedWindow == 0 && !options.rootWindow;
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, covers ? "0" : "1");
    WindowSurfacePresenter::preferPlainFramebuffer();
    if (!initVideo(error)) {
        return false;
    }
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
        x11Grab_ = X11Grab(window_);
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
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
    window_ = SDL_CreateWindow("Vantelle", 0, 0, screen.width, screen.height,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "0");
    primary_ = screen.monitors.front();
    return true;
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
    const Uint32 flags = window.captioned ? 0
                                          : SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                                SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_POPUP_MENU;
    desktop.window = SDL_CreateWindow(window.title.c_str(), window.client.left, window.client.top,
                                      width, height, flags);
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
    const auto owner = desktops_.find(window.owner);
    if (window.captioned && owner != desktops_.end() && owner->second.window && desktop.window)
        SDL_SetWindowModalFor(desktop.window, owner->second.window);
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

void SdlBackend::present(const std::uint32_t* pixels, int width, int height,
                         const std::vector<RECT>& changed) {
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
    if (hosted_) {
        hostedGone_ = hostedGone_ || hostedWindowGone(event);
        if (isInput(event))
            return;  // the window's owner's
    }
    switch (event.type) {
        case SDL_KEYDOWN:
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
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE && desktopWindows_) {
                windowClosed_ = true;
                InputEvent close;
                close.kind = InputEvent::Kind::Close;
                pending_.push_back(close);
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                redrawWindow(event.window.windowID);
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                followResize(event.window.data1, event.window.data2);
                redrawWindow(event.window.windowID);
            } else if (event.window.event == SDL_WINDOWEVENT_HIDDEN ||
                       event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                x11Grab_.lost();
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
            x11Grab_.focusFirst(window_);
            takeInputBack();
        } else {
            x11Grab_.release();
        }
        return;
    }
    SDL_SetWindowGrab(window_, grab ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowKeyboardGrab(window_, grab ? SDL_TRUE : SDL_FALSE);
}

void SdlBackend::takeInputBack() {
    x11Grab_.hold();
    lastGrabMs_ = nowMs();
}

// A grab that another client holds is asked for again at every wait until it
// is had, and the focus taken back at every wait that finds it elsewhere;
// held ones are asked for again now and then, which raises the window back
// over any that another client put on top of it unannounced.
void SdlBackend::retryGrab() {
    if (!grabWanted_)
        return;
    if (x11Grab_.active()) {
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
