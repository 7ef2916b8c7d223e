#include "backends/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <deque>
#include <vector>

#include "backends/sdl/sdl_keys.h"
#include "backends/sdl/x11_grab.h"

namespace sdl {

namespace {

using platform::InputEvent;

constexpr int kDefaultWindowWidth = 640;
constexpr int kDefaultWindowHeight = 480;
// How often held grabs are asked for again, raising the window with them.
constexpr std::uint32_t kGrabRefreshMs = 1000;

// Text input as the program's ANSI characters: the Latin-1 range of UTF-8
// passes, anything else is dropped.
std::vector<char> ansiOf(const char* utf8) {
    std::vector<char> out;
    for (const auto* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        if (*p < 0x80) {
            out.push_back(static_cast<char>(*p++));
        } else if ((*p == 0xC2 || *p == 0xC3) && (p[1] & 0xC0) == 0x80) {
            out.push_back(static_cast<char>(((p[0] & 0x03) << 6) | (p[1] & 0x3F)));
            p += 2;
        } else {
            ++p;
            while ((*p & 0xC0) == 0x80)
                ++p;
        }
    }
    return out;
}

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
    void warpCursor(int x, int y) override { SDL_WarpMouseInWindow(window_, x, y); }
    void grabInput(bool grab) override;

  private:
    void openAudio();
    void translate(const SDL_Event& event);
    void pushKey(InputEvent::Kind kind, const SDL_KeyboardEvent& key);
    void pushMouse(InputEvent::Kind kind, int x, int y, int button);
    std::vector<char> charactersNoKeyGave(const char* utf8) const;
    void retryGrab();
    void redraw();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    SDL_AudioSpec audioSpec_{};
    int width_ = 0;
    int height_ = 0;
    std::uint32_t startTicks_ = 0;
    std::time_t startTime_ = 0;
    bool grabWanted_ = false;
    X11Grab x11Grab_{nullptr};
    std::uint32_t lastGrabMs_ = 0;
    bool lastKeyHadCode_ = false;
    std::deque<InputEvent> pending_;
};

SdlBackend::~SdlBackend() {
    if (audio_)
        SDL_CloseAudioDevice(audio_);
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool SdlBackend::open(const SdlOptions& options, std::string& error) {
    // A saver that loses the focus to its own password prompt stays shown.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("vantelle: cannot open the display (") + SDL_GetError() +
                "); try --headless";
        return false;
    }
    // SDL falls back on drivers that show nothing; only asked for by name
    // are they a display.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "vantelle: no display to open; try --headless";
        return false;
    }
    if (options.window) {
        window_ = SDL_CreateWindow("Vantelle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width > 0 ? options.width : kDefaultWindowWidth,
                                   options.height > 0 ? options.height : kDefaultWindowHeight, 0);
    } else {
        // The desktop's size from the start: without a window manager to
        // honour the full-screen request the window keeps the size it was
        // made with.
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            window_ = SDL_CreateWindow("Vantelle", 0, 0, desktop.w, desktop.h,
                                       SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
        }
    }
    if (window_)
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_) {
        SDL_GetWindowSize(window_, &width_, &height_);
        width_ = std::clamp(width_, 1, 32767);
        height_ = std::clamp(height_, 1, 32767);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width_, height_);
    }
    if (!texture_) {
        error =
            std::string("vantelle: cannot open a window on the display (") + SDL_GetError() + ")";
        return false;
    }
    x11Grab_ = X11Grab(window_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    openAudio();
    startTicks_ = SDL_GetTicks();
    startTime_ = std::time(nullptr);
    return true;
}

// No audio device is no error: sounds are then silent.
void SdlBackend::openAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &audioSpec_, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (audio_)
        SDL_PauseAudioDevice(audio_, 0);
}

void SdlBackend::present(const std::uint32_t* pixels, int width, int height,
                         const std::vector<RECT>& changed) {
    for (const RECT& r : changed) {
        SDL_Rect area;
        area.x = std::clamp<int>(r.left, 0, std::min(width, width_));
        area.y = std::clamp<int>(r.top, 0, std::min(height, height_));
        area.w = std::clamp<int>(r.right, 0, std::min(width, width_)) - area.x;
        area.h = std::clamp<int>(r.bottom, 0, std::min(height, height_)) - area.y;
        if (area.w <= 0 || area.h <= 0)
            continue;
        const std::uint32_t* first = pixels + static_cast<std::size_t>(area.y) * width + area.x;
        SDL_UpdateTexture(texture_, &area, first, width * 4);
    }
    redraw();
}

void SdlBackend::redraw() {
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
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

void SdlBackend::translate(const SDL_Event& event) {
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
        case SDL_MOUSEMOTION:
            pushMouse(InputEvent::Kind::MouseMove, event.motion.x, event.motion.y, 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const int button = buttonOf(event.button.button); button >= 0) {
                pushMouse(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown
                                                            : InputEvent::Kind::ButtonUp,
                          event.button.x, event.button.y, button);
            }
            break;
        case SDL_QUIT: {
            InputEvent close;
            close.kind = InputEvent::Kind::Close;
            pending_.push_back(close);
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                redraw();
            if (event.window.event == SDL_WINDOWEVENT_HIDDEN ||
                event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                x11Grab_.lost();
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
    for (const char c : ansiOf(utf8)) {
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
    if (pending_.empty())
        return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
}

void SdlBackend::waitUntil(std::uint32_t ms) {
    retryGrab();
    if (!pending_.empty())
        return;
    const std::uint32_t now = nowMs();
    if (static_cast<std::int32_t>(ms - now) <= 0)
        return;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms - now));
}

void SdlBackend::playSound(const platform::SoundClip& clip) {
    if (!audio_)
        return;
    SDL_ClearQueuedAudio(audio_);
    SDL_AudioCVT convert;
    const SDL_AudioFormat format = clip.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (clip.data.empty() ||
        SDL_BuildAudioCVT(&convert, format, static_cast<Uint8>(clip.channels), clip.sampleRate,
                          audioSpec_.format, audioSpec_.channels, audioSpec_.freq) < 0) {
        return;
    }
    convert.len = static_cast<int>(clip.data.size());
    std::vector<Uint8> samples(static_cast<std::size_t>(convert.len) * convert.len_mult);
    std::copy(clip.data.begin(), clip.data.end(), samples.begin());
    convert.buf = samples.data();
    if (convert.needed && SDL_ConvertAudio(&convert) != 0)
        return;
    SDL_QueueAudio(audio_, samples.data(),
                   static_cast<Uint32>(convert.needed ? convert.len_cvt : convert.len));
}

void SdlBackend::stopSound() {
    if (audio_)
        SDL_ClearQueuedAudio(audio_);
}

void SdlBackend::grabInput(bool grab) {
    grabWanted_ = grab;
    // For a window manager: nothing else may be stacked over the saver.
    SDL_SetWindowAlwaysOnTop(window_, grab ? SDL_TRUE : SDL_FALSE);
    if (x11Grab_.active()) {
        if (grab) {
            x11Grab_.hold();
            lastGrabMs_ = nowMs();
        } else {
            x11Grab_.release();
        }
        return;
    }
    SDL_SetWindowGrab(window_, grab ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowKeyboardGrab(window_, grab ? SDL_TRUE : SDL_FALSE);
}

// A grab that another client holds is asked for again at every wait until it
// is had; one held is asked for again now and then, which raises the window
// back over any that another client put on top of it.
void SdlBackend::retryGrab() {
    if (!grabWanted_)
        return;
    if (x11Grab_.active()) {
        if (!x11Grab_.held() || nowMs() - lastGrabMs_ >= kGrabRefreshMs) {
            x11Grab_.hold();
            lastGrabMs_ = nowMs();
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
