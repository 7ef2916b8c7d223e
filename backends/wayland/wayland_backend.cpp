/*
 * Runs the program's screen, input and clock on a Wayland connection, either as covers over the
 * outputs or, in desktop mode, as separate windows. Listeners forward the compositor's events to
 * one backend object, which turns keys, pointer moves and buttons into a queue that pollInput()
 * empties. They run only inside dispatchFor() and the round trips, so state changes there and not
 * in between. open() must succeed first; grabInput() may then lock the session. The end of the
 * connection or of a needed lock is told by exceptions from pollInput(), waitUntil() and
 * grabInput().
 */
#include "backends/wayland/wayland_backend.h"

#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include "backends/sdl/sdl_audio.h"
#include "backends/session/end_signals.h"
#include "backends/wayland/desktop_surface.h"
#include "backends/wayland/logind_lock.h"
#include "backends/wayland/wayland_output.h"
#include "backends/wayland/xkb_keyboard.h"
#include "ext-session-lock-v1-client.h"
#include "wlr-input-inhibitor-unstable-v1-client.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-decoration-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace wayland {

namespace {

using platform::InputEvent;

// The longest a wait goes without looking for an end signal.
constexpr int kSignalCheckMs = 100;
// How long the compositor has to show the first cover or to answer a lock.
constexpr int kAnswerMs = 5000;

// Holds the connection, the covers or windows, and the state of the lock. primary_ and
// pointerSurface_ point to things that outputs_ and desktops_ own, so they must be cleared when
// their owner goes.
class WaylandBackend : public platform::Backend {
  public:
    explicit WaylandBackend(WaylandOptions options) : options_(std::move(options)) {}
    ~WaylandBackend() override;
    bool open(std::string& error);

    SIZE screenSize() override {
        return SIZE{static_cast<std::int16_t>(frame_.width),
                    static_cast<std::int16_t>(frame_.height)};
    }
    void present(const std::uint32_t* pixels, int width, int height,
                 const std::vector<RECT>& changed) override;
    bool pollInput(InputEvent& event) override;
    std::uint32_t nowMs() override;
    void waitUntil(std::uint32_t ms) override;
    std::time_t startTime() override { return startTime_; }
    void playSound(const platform::SoundClip& clip) override { audio_.play(clip); }
    void stopSound() override { audio_.stop(); }
    // The pointer stays hidden over the covers, and a client cannot move it.
    void showCursor(bool) override {}
    void warpCursor(int, int) override {}
    void grabInput(bool grab) override;

    bool showsDesktopWindows() override { return options_.desktopWindows; }
    void presentWindow(const platform::DesktopWindow& window,
                       const std::vector<RECT>& changed) override;
    void closeWindow(std::uint16_t id) override;

    // Listeners' entry points.
    void globalAdded(wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
    void globalRemoved(std::uint32_t name);
    void outputDone(wl_output* output);
    Output* outputOf(wl_output* output);
    Output* outputOfSurface(wl_surface* surface);
    void seatCapabilities(std::uint32_t capabilities);
    void keymap(std::uint32_t format, int fd, std::uint32_t size);
    void key(std::uint32_t key, std::uint32_t state);
    // A release that happens while the focus is elsewhere is not reported here, so a repeat left
    // running would not end.
    void keyboardLeft() { repeatKey_ = 0; }
    void repeatInfo(std::int32_t rate, std::int32_t delay) {
        repeatRate_ = rate;
        repeatDelay_ = delay;
    }
    XkbKeyboard& xkb() { return xkb_; }
    void pointerEntered(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    void pointerMoved(wl_fixed_t x, wl_fixed_t y);
    void button(std::uint32_t button, std::uint32_t state);
    void locked() { locked_ = true; }
    void lockFinished();

  private:
    // The frame gets pixels only when open() makes covers; openDesktop() sets the size alone, so
    // this also tells the two modes apart.
    bool covering() const { return !frame_.pixels.empty(); }
    void coverOutput(Output& output);
    void coverClosedOutputs();
    void choosePrimary();
    bool dispatchFor(int timeoutMs);
    void checkConnection();
    void repeatKeys();
    void push(const InputEvent& event) { pending_.push_back(event); }
    void lockSession();
    void unlockSession();

    bool openDesktop(std::string& error);
    DesktopSurface* desktopOfSurface(wl_surface* surface);
    void takeCloseRequests();

    WaylandOptions options_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    Shells shells_;
    // The key is the layer's window id, by which an owner is found as well.
    std::map<std::uint16_t, std::unique_ptr<DesktopSurface>> desktops_;
    // The last captioned window presented as active, 0 for none; windows without an owner open
    // over it.
    std::uint16_t activeDesktop_ = 0;
    ext_session_lock_manager_v1* lockManager_ = nullptr;
    zwlr_input_inhibit_manager_v1* inhibitManager_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;  // in the order announced
    // The output that shows frame_; null when no described output is left.
    Output* primary_ = nullptr;
    Frame frame_;
    std::chrono::steady_clock::time_point start_;
    std::time_t startTime_ = 0;
    // Filled by the listeners, repeatKeys() and takeCloseRequests(), and drained one event at a
    // time by pollInput().
    std::deque<InputEvent> pending_;
    sdl::SdlAudio audio_;

    XkbKeyboard xkb_;
    std::int32_t repeatRate_ = 25;  // keys a second; 0: no repeat
    std::int32_t repeatDelay_ = 600;
    std::uint32_t repeatKey_ = 0;  // the evdev key repeating, 0 for none
    // On the nowMs() clock; it has a meaning only while repeatKey_ is not 0.
    std::uint32_t nextRepeatMs_ = 0;
    wl_surface* pointerSurface_ = nullptr;
    // The last position in the layer's coordinates. Wayland button events carry no position, so
    // button() uses this one.
    POINT pointerAt_{};

    // Set on the first grab, so that the question and the locking happen once in a run.
    bool lockDecided_ = false;
    ext_session_lock_v1* lock_ = nullptr;
    // The compositor confirmed the lock. This decides which of the two destroy requests the
    // protocol allows.
    bool locked_ = false;
    bool lockEnded_ = false;  // the compositor's finished
    zwlr_input_inhibitor_v1* inhibitor_ = nullptr;
    // Set when the compositor offers no way to lock; the destructor then asks logind.
    bool logindAtEnd_ = false;
    // Set by the destructor, so that events arriving during its last round trip create nothing
    // new.
    bool closing_ = false;
};

// Mode, scale and name come as separate events; done closes the batch, and only then does the
// output count as described.
const wl_output_listener kOutputListener = {
    .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, const char*, const char*, std::int32_t) {},
    .mode =
        [](void* data, wl_output* output, std::uint32_t flags, std::int32_t width,
           std::int32_t height, std::int32_t) {
            // An output may list several modes; only the current one gives its size.
            if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
                if (Output* o = static_cast<WaylandBackend*>(data)->outputOf(output))
                    o->setMode(width, height);
            }
        },
    .done = [](void* data,
               wl_output* output) { static_cast<WaylandBackend*>(data)->outputDone(output); },
    .scale =
        [](void* data, wl_output* output, std::int32_t factor) {
            if (Output* o = static_cast<WaylandBackend*>(data)->outputOf(output))
                o->setScale(factor);
        },
    .name =
        [](void* data, wl_output* output, const char* name) {
            if (Output* o = static_cast<WaylandBackend*>(data)->outputOf(output))
                o->setName(name);
        },
    .description = [](void*, wl_output*, const char*) {},
};

const wl_registry_listener kRegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t version) {
            static_cast<WaylandBackend*>(data)->globalAdded(registry, name, interface, version);
        },
    .global_remove =
        [](void* data, wl_registry*, std::uint32_t name) {
            static_cast<WaylandBackend*>(data)->globalRemoved(name);
        },
};

// A client that leaves a ping unanswered may be treated as hung.
const xdg_wm_base_listener kWmBaseListener = {
    .ping = [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

// The array of keys already held at enter is not read, so a key counts from its next press.
const wl_keyboard_listener kKeyboardListener = {
    .keymap =
        [](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
            static_cast<WaylandBackend*>(data)->keymap(format, fd, size);
        },
    .enter = [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    .leave = [](void* data, wl_keyboard*, std::uint32_t,
                wl_surface*) { static_cast<WaylandBackend*>(data)->keyboardLeft(); },
    .key = [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
              std::uint32_t state) { static_cast<WaylandBackend*>(data)->key(key, state); },
    .modifiers =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
           std::uint32_t locked, std::uint32_t group) {
            static_cast<WaylandBackend*>(data)->xkb().setModifiers(depressed, latched, locked,
                                                                   group);
        },
    .repeat_info =
        [](void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
            static_cast<WaylandBackend*>(data)->repeatInfo(rate, delay);
        },
};

// Wheel events are dropped, but their entries must exist: libwayland aborts when an event meets a
// null listener entry.
const wl_pointer_listener kPointerListener = {
    .enter =
        [](void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
           wl_fixed_t y) {
            static_cast<WaylandBackend*>(data)->pointerEntered(serial, surface, x, y);
        },
    .leave = [](void*, wl_pointer*, std::uint32_t, wl_surface*) {},
    .motion = [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x,
                 wl_fixed_t y) { static_cast<WaylandBackend*>(data)->pointerMoved(x, y); },
    .button =
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
           std::uint32_t state) { static_cast<WaylandBackend*>(data)->button(button, state); },
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

// The capabilities event comes again whenever a keyboard or pointer appears or goes, not just
// once.
const wl_seat_listener kSeatListener = {
    .capabilities =
        [](void* data, wl_seat*, std::uint32_t capabilities) {
            static_cast<WaylandBackend*>(data)->seatCapabilities(capabilities);
        },
    .name = [](void*, wl_seat*, const char*) {},
};

// finished without an earlier locked is a refusal; after locked it means that the compositor ended
// the lock.
const ext_session_lock_v1_listener kLockListener = {
    .locked = [](void* data,
                 ext_session_lock_v1*) { static_cast<WaylandBackend*>(data)->locked(); },
    .finished = [](void* data,
                   ext_session_lock_v1*) { static_cast<WaylandBackend*>(data)->lockFinished(); },
};

// Binds the lower of the two versions: offered 9 and wanted 5 gives 5. Asking for more than is
// offered is a protocol error, and a higher version than wanted could bring events the listeners
// do not expect.
template <typename Proxy>
Proxy* bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
            std::uint32_t offered, std::uint32_t wanted) {
    return static_cast<Proxy*>(
        wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

WaylandBackend::~WaylandBackend() {
    if (display_) {
        // A run the program ended itself lets go of the lock; one an end
        // signal ended leaves the session locked, as a saver that died
        // would.
        if (!session::endSignalled())
            unlockSession();
        // From here globalAdded() and seatCapabilities() take nothing new, even if the round trip
        // below dispatches such events.
        closing_ = true;
        // Windows and covers must go while their connection is open; left to the member
        // destructors, they would be destroyed after the disconnect.
        desktops_.clear();
        outputs_.clear();
        seatCapabilities(0);
        // Lets the compositor process the destroy requests before the connection closes.
        wl_display_roundtrip(display_);
        wl_display_disconnect(display_);
    }
    // Comes after the disconnect, so the covers are already gone when the session's own locker is
    // called for.
    if (logindAtEnd_) {
        std::string error;
        if (!askLogindToLock(error))
            std::fprintf(stderr, "vantelle: logind did not lock the session (%s)\n", error.c_str());
    }
}

void WaylandBackend::globalAdded(wl_registry* registry, std::uint32_t name, const char* interface,
                                 std::uint32_t version) {
    // A string_view makes the comparisons below go by content; comparing the bare pointers would
    // compare addresses.
    const std::string_view kind = interface;
    if (closing_)
        return;  // what comes while the backend goes is not bound
    if (kind == wl_compositor_interface.name) {
        shells_.compositor =
            bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (kind == wl_shm_interface.name) {
        shells_.shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (kind == zwlr_layer_shell_v1_interface.name) {
        shells_.layerShell =
            bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 1);
    } else if (kind == xdg_wm_base_interface.name) {
        shells_.wmBase = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 1);
        xdg_wm_base_add_listener(shells_.wmBase, &kWmBaseListener, this);
    } else if (kind == zxdg_decoration_manager_v1_interface.name) {
        shells_.decorations = bind<zxdg_decoration_manager_v1>(
            registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
    } else if (kind == ext_session_lock_manager_v1_interface.name) {
        lockManager_ = bind<ext_session_lock_manager_v1>(
            registry, name, &ext_session_lock_manager_v1_interface, version, 1);
    } else if (kind == zwlr_input_inhibit_manager_v1_interface.name) {
        inhibitManager_ = bind<zwlr_input_inhibit_manager_v1>(
            registry, name, &zwlr_input_inhibit_manager_v1_interface, version, 1);
    } else if (kind == wl_seat_interface.name && !seat_) {
        // The first seat wins, since keyboard_ and pointer_ hold one device each.
        seat_ = bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
        wl_seat_add_listener(seat_, &kSeatListener, this);
    } else if (kind == wl_output_interface.name) {
        auto* output = bind<wl_output>(registry, name, &wl_output_interface, version, 4);
        outputs_.push_back(std::make_unique<Output>(name, output));
        // Mode, scale and name arrive with a later dispatch, which is why open() makes a second
        // round trip.
        wl_output_add_listener(output, &kOutputListener, this);
    }
}

// An output that goes takes its cover with it; when it held the layer's
// screen, the next output takes the frame.
void WaylandBackend::globalRemoved(std::uint32_t name) {
    // This name is the registry's number for the global, not the output's name. The removal of
    // another kind of global finds nothing and ends here.
    const auto found = std::find_if(outputs_.begin(), outputs_.end(),
                                    [name](const auto& o) { return o->globalName() == name; });
    if (found == outputs_.end())
        return;
    const bool wasPrimary = found->get() == primary_;
    // Cleared before the erase below; otherwise later pointer events would be looked up by the
    // address of a surface that is gone.
    if (pointerSurface_ && pointerSurface_ == (*found)->surface())
        pointerSurface_ = nullptr;
    outputs_.erase(found);
    // With no described output left, primary_ stays null and outputDone() chooses again when one
    // comes.
    if (wasPrimary) {
        primary_ = nullptr;
        choosePrimary();
    }
}

Output* WaylandBackend::outputOf(wl_output* output) {
    for (auto& o : outputs_) {
        if (o->output() == output)
            return o.get();
    }
    return nullptr;
}

Output* WaylandBackend::outputOfSurface(wl_surface* surface) {
    for (auto& o : outputs_) {
        // The null test keeps an output without a surface from matching a null argument.
        if (surface && o->surface() == surface)
            return o.get();
    }
    return nullptr;
}

// A new output is covered as soon as the compositor has described it.
void WaylandBackend::outputDone(wl_output* wlOutput) {
    Output* output = outputOf(wlOutput);
    // The done event comes again after later changes; only the first one leads to a cover.
    if (!output || output->described())
        return;
    output->described(true);
    // Until open() has sized the frame there is nothing to show, and open() then covers the
    // outputs described so far by itself.
    if (!covering())
        return;
    coverOutput(*output);
    if (!primary_)
        choosePrimary();  // every output had gone: the first to come shows the frame
}

// Covers are made for the lock from the moment it is requested, not only once it is confirmed,
// because the compositor may wait for them before it says locked. The frame goes to the primary
// output alone; the others are given none.
void WaylandBackend::coverOutput(Output& output) {
    if (lock_ && !lockEnded_)
        output.coverLocked(shells_, lock_);
    else
        output.cover(shells_);
    output.showFrame(&output == primary_ ? &frame_ : nullptr);
}

void WaylandBackend::choosePrimary() {
    // Takes the first described output in the order announced, and leaves primary_ as it is when
    // there is none.
    for (auto& o : outputs_) {
        if (o->described()) {
            primary_ = o.get();
            if (covering())
                primary_->showFrame(&frame_);
            return;
        }
    }
}

// A keyboard or pointer that goes (a virtual one ends) is let go of; the
// compositor's next one is taken afresh.
void WaylandBackend::seatCapabilities(std::uint32_t capabilities) {
    if (closing_)
        capabilities = 0;  // nothing is taken while the backend goes
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    // The bits describe the whole present state, so each device is compared with what is held:
    // taken when new, released when gone, otherwise left alone.
    if (keyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
    } else if (!keyboard && keyboard_) {
        wl_keyboard_release(keyboard_);
        keyboard_ = nullptr;
        // No release event can follow from a keyboard that is gone, so the repeat has to stop
        // here.
        repeatKey_ = 0;
    }
    if (pointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &kPointerListener, this);
    } else if (!pointer && pointer_) {
        wl_pointer_release(pointer_);
        pointer_ = nullptr;
        pointerSurface_ = nullptr;
    }
}

void WaylandBackend::keymap(std::uint32_t format, int fd, std::uint32_t size) {
    // The descriptor belongs to this client whatever the format, so the close below stands outside
    // the test and runs on each path.
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            xkb_.useKeymap(static_cast<const char*>(text), size);
            ::munmap(text, size);
        }
    }
    ::close(fd);
}

void WaylandBackend::key(std::uint32_t key, std::uint32_t state) {
    InputEvent event;
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        // One press can give a KeyDown, characters, both or neither: a virtual key of 0 sends no
        // KeyDown, and each typed character follows as an event of its own.
        const KeyMeaning meaning = xkb_.press(key);
        if (meaning.virtualKey != 0) {
            event.kind = InputEvent::Kind::KeyDown;
            event.virtualKey = meaning.virtualKey;
            push(event);
        }
        for (const char c : meaning.typed) {
            InputEvent typed;
            typed.kind = InputEvent::Kind::Char;
            typed.character = c;
            push(typed);
        }
        // Pressing a key that does not repeat also ends the repeat of the one before it.
        repeatKey_ = meaning.repeats && repeatRate_ > 0 ? key : 0;
        nextRepeatMs_ = nowMs() + static_cast<std::uint32_t>(repeatDelay_);
        return;
    }
    // Releasing another key leaves the repeat running: hold A, press B, release A, and B goes on.
    if (key == repeatKey_)
        repeatKey_ = 0;
    event.kind = InputEvent::Kind::KeyUp;
    event.virtualKey = xkb_.release(key);
    if (event.virtualKey != 0)
        push(event);
}

// The compositor tells the rate; the client repeats.
void WaylandBackend::repeatKeys() {
    if (repeatKey_ == 0 || platform::msFromTo(nextRepeatMs_, nowMs()) < 0)
        return;
    // key() treats the repeat as a real press and sets the long first delay again, so the key and
    // the time are set anew after the call.
    const std::uint32_t key = repeatKey_;
    this->key(key, WL_KEYBOARD_KEY_STATE_PRESSED);
    repeatKey_ = key;
    // At 25 keys a second the step is 40 ms; a rate above 1000 divides to 0, which is raised to 1.
    nextRepeatMs_ = nowMs() + static_cast<std::uint32_t>(std::max(1, 1000 / repeatRate_));
}

// The pointer is hidden over every cover.
void WaylandBackend::pointerEntered(std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                                    wl_fixed_t y) {
    pointerSurface_ = surface;
    // A null surface hides the cursor. The request needs the serial of this enter event, so it is
    // made again at each enter. Over desktop windows the cursor is left alone.
    if (!options_.desktopWindows)
        wl_pointer_set_cursor(pointer_, serial, nullptr, 0, 0);
    // The enter event carries a position, and no motion need follow it.
    pointerMoved(x, y);
}

// A point on any output is folded onto the layer's screen, so a movement
// on another output moves the layer's pointer as far.
void WaylandBackend::pointerMoved(wl_fixed_t x, wl_fixed_t y) {
    // The event's point is relative to the window, so the window's place is added: left 100 and x
    // 12 give 112 on the layer's screen.
    if (const DesktopSurface* desktop = desktopOfSurface(pointerSurface_)) {
        pointerAt_ = POINT{static_cast<std::int16_t>(desktop->place().left + wl_fixed_to_int(x)),
                           static_cast<std::int16_t>(desktop->place().top + wl_fixed_to_int(y))};
        InputEvent event;
        event.kind = InputEvent::Kind::MouseMove;
        event.x = pointerAt_.x;
        event.y = pointerAt_.y;
        push(event);
        return;
    }
    Output* output = outputOfSurface(pointerSurface_);
    if (!output || !covering())
        return;
    POINT at = output->toFrame(wl_fixed_to_double(x), wl_fixed_to_double(y));
    if (output != primary_) {
        const int w = frame_.width, h = frame_.height;
        // Adding w before the second remainder brings negative values into range: with w 800, -10
        // becomes 790 and 1000 becomes 200.
        at.x = static_cast<std::int16_t>(((at.x % w) + w) % w);
        at.y = static_cast<std::int16_t>(((at.y % h) + h) % h);
    }
    pointerAt_ = at;
    InputEvent event;
    event.kind = InputEvent::Kind::MouseMove;
    event.x = at.x;
    event.y = at.y;
    push(event);
}

void WaylandBackend::button(std::uint32_t button, std::uint32_t state) {
    int which = -1;
    if (button == BTN_LEFT)
        which = 0;
    else if (button == BTN_RIGHT)
        which = 1;
    else if (button == BTN_MIDDLE)
        which = 2;
    // Buttons other than left, right and middle make no event.
    if (which < 0)
        return;
    InputEvent event;
    event.kind = state == WL_POINTER_BUTTON_STATE_PRESSED ? InputEvent::Kind::ButtonDown
                                                          : InputEvent::Kind::ButtonUp;
    event.x = pointerAt_.x;
    event.y = pointerAt_.y;
    event.button = which;
    push(event);
}

// Honoured at once: a lock the compositor ends is let go of as the
// protocol asks.
void WaylandBackend::lockFinished() {
    // pollInput() and lockSession() act on this flag after the dispatch; an exception thrown here
    // would have to pass through libwayland's C code.
    lockEnded_ = true;
    if (!lock_)
        return;
    // The protocol allows unlock_and_destroy only after the locked event, and plain destroy only
    // without it.
    if (locked_)
        ext_session_lock_v1_unlock_and_destroy(lock_);
    else
        ext_session_lock_v1_destroy(lock_);
    lock_ = nullptr;
}

bool WaylandBackend::open(std::string& error) {
    // libwayland's own lines (a protocol error the compositor sent) are
    // told as our one line instead.
    wl_log_set_handler_client([](const char*, va_list) {});
    // nowMs() counts from here, so this must be set before anything is dispatched or timed.
    start_ = std::chrono::steady_clock::now();
    startTime_ = std::time(nullptr);
    display_ = wl_display_connect(nullptr);
    if (!display_) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        error = std::string("vantelle: cannot connect to the Wayland compositor (") +
                (name ? name : "") + ")";
        return false;
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    // Globals are bound inside the first round trip, so the answers to those binds can be relied
    // on only after the second.
    wl_display_roundtrip(display_);  // the globals
    wl_display_roundtrip(display_);  // what each output and the seat say
    if (options_.desktopWindows)
        return openDesktop(error);
    if (!shells_.compositor || !shells_.shm || (!shells_.layerShell && !shells_.wmBase)) {
        error = "vantelle: the Wayland compositor offers no way to cover the screen";
        return false;
    }
    for (auto& o : outputs_) {
        if (!o->described())
            continue;
        // Without a wanted name the first described output is kept, as primary_ is then no longer
        // null; with one, the name must match exactly.
        if (options_.output.empty() ? primary_ == nullptr : o->name() == options_.output)
            primary_ = o.get();
    }
    if (!primary_) {
        std::string names;
        for (auto& o : outputs_)
            names += (names.empty() ? "" : ", ") + o->name();
        error = options_.output.empty() ? "vantelle: the Wayland compositor has no output"
                                        : "vantelle: bad host option '--output=" + options_.output +
                                              "': no such output (there are: " + names + ")";
        return false;
    }
    // The frame is the layer's screen: the first output at its real
    // resolution. Black until the first present.
    frame_.width = std::clamp(primary_->modeWidth(), 1, 32767);
    // 32767 is the most that the 16-bit fields of screenSize() can hold; the lower bound of 1
    // keeps the frame from being empty, on which covering() relies.
    frame_.height = std::clamp(primary_->modeHeight(), 1, 32767);
    frame_.pixels.assign(static_cast<std::size_t>(frame_.width) * frame_.height, 0u);
    // primary_ and the frame are set before this loop, because coverOutput() hands the frame to
    // the primary.
    for (auto& o : outputs_) {
        if (o->described())
            coverOutput(*o);
    }
    for (const auto until = nowMs() + kAnswerMs; !primary_->configured();) {
        // Gives up when no time is left or the connection fails: begun at 200 ms, the wait ends at
        // 5200. Each turn waits 100 ms at most for events.
        if (platform::msFromTo(nowMs(), until) <= 0 || !dispatchFor(kSignalCheckMs)) {
            error = "vantelle: the Wayland compositor did not show the saver's cover";
            return false;
        }
    }
    // The layer's screen takes the cover's real pixels.
    if (primary_->pixelWidth() != frame_.width || primary_->pixelHeight() != frame_.height) {
        // The mode's size was a first guess, and the cover may have other pixels. The buffer is
        // made again in black at the new size, and the primary must be shown the frame once more.
        frame_.width = std::clamp(primary_->pixelWidth(), 1, 32767);
        frame_.height = std::clamp(primary_->pixelHeight(), 1, 32767);
        frame_.pixels.assign(static_cast<std::size_t>(frame_.width) * frame_.height, 0u);
        primary_->showFrame(&frame_);
    }
    return true;
}

// The screen is the first output's, in the compositor's logical pixels;
// windows come and go with the layer's.
bool WaylandBackend::openDesktop(std::string& error) {
    if (!shells_.compositor || !shells_.shm || !shells_.wmBase) {
        error = "vantelle: the Wayland compositor offers no way to show a window";
        return false;
    }
    const auto first = std::find_if(outputs_.begin(), outputs_.end(),
                                    [](const auto& o) { return o->described(); });
    int width = 1024, height = 768;
    // The mode is in physical pixels: 3840 x 2160 at scale 2 gives 1920 x 1080. Without a known
    // mode, 1024 x 768 stands.
    if (first != outputs_.end() && (*first)->modeWidth() > 0) {
        width = (*first)->modeWidth() / (*first)->scale();
        height = (*first)->modeHeight() / (*first)->scale();
    }
    // Only the size is set. The pixels stay empty, so covering() is false and outputDone() covers
    // nothing.
    frame_.width = std::clamp(width, 1, 32767);
    frame_.height = std::clamp(height, 1, 32767);
    return true;
}

DesktopSurface* WaylandBackend::desktopOfSurface(wl_surface* surface) {
    for (auto& [id, desktop] : desktops_) {
        // pointerSurface_ may be null, which must match no window.
        if (surface && desktop->surface() == surface)
            return desktop.get();
    }
    return nullptr;
}

// A popup opens over the window it belongs to, else over the active one.
void WaylandBackend::presentWindow(const platform::DesktopWindow& window,
                                   const std::vector<RECT>& changed) {
    auto found = desktops_.find(window.id);
    // A DesktopSurface keeps its size, kind and owner for life, so a window that changed one of
    // them is made again under the same id.
    if (found != desktops_.end() && !found->second->fits(window)) {
        desktops_.erase(found);
        found = desktops_.end();
    }
    if (found == desktops_.end()) {
        // Owner 0 means none. An id that is not shown gives a null parent, and the new window is
        // then a toplevel.
        const std::uint16_t parentId = window.owner != 0 ? window.owner : activeDesktop_;
        const auto parent = desktops_.find(parentId);
        auto made = std::make_unique<DesktopSurface>(
            shells_, window, parent != desktops_.end() ? parent->second.get() : nullptr);
        found = desktops_.emplace(window.id, std::move(made)).first;
    }
    // A drop-down list does not become the active window, so the next window without an owner does
    // not open over it.
    if (window.active && window.captioned)
        activeDesktop_ = window.id;
    found->second->update(window, changed);
    // No reply is awaited here, so without the flush the requests could sit in the client's buffer
    // until the next dispatch.
    wl_display_flush(display_);
}

void WaylandBackend::closeWindow(std::uint16_t id) {
    const auto found = desktops_.find(id);
    if (found == desktops_.end())
        return;
    // The pointer may still rest on this window, so its surface is forgotten before it is
    // destroyed.
    if (pointerSurface_ == found->second->surface())
        pointerSurface_ = nullptr;
    desktops_.erase(found);
    if (activeDesktop_ == id)
        activeDesktop_ = 0;
}

// The compositor's close button asks the layer to close, as on X.
void WaylandBackend::takeCloseRequests() {
    for (auto& [id, desktop] : desktops_) {
        if (desktop->closeAsked()) {
            // Taken back at once, so that one request gives one Close event and not another at
            // each later look.
            desktop->takeCloseRequest();
            InputEvent close;
            close.kind = InputEvent::Kind::Close;
            push(close);
        }
    }
}

// Milliseconds since open() on a clock that does not jump, cut to 32 bits. The count wraps after
// about 49.7 days, so times are compared by their difference through msFromTo().
std::uint32_t WaylandBackend::nowMs() {
    const auto passed = std::chrono::steady_clock::now() - start_;
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(passed).count());
}

void WaylandBackend::present(const std::uint32_t* pixels, int width, int height,
                             const std::vector<RECT>& changed) {
    // A picture of another size is dropped, since one row offset serves both buffers below only
    // when the widths are equal.
    if (width != frame_.width || height != frame_.height)
        return;
    for (const RECT& r : changed) {
        // Rectangles may reach past the screen: with width 640, one from 600 to 700 copies columns
        // 600 up to 640.
        const int left = std::clamp<int>(r.left, 0, width);
        const int right = std::clamp<int>(r.right, 0, width);
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, height); ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * width;
            std::copy(pixels + row + left, pixels + row + right, frame_.pixels.data() + row + left);
        }
    }
    // With no output connected the frame still takes the picture, and choosePrimary() shows it
    // when one comes.
    if (primary_)
        primary_->frameChanged(changed);
    wl_display_flush(display_);
}

// Reads and dispatches what the compositor sent within timeoutMs; false
// when the connection is gone.
bool WaylandBackend::dispatchFor(int timeoutMs) {
    // wl_display_prepare_read fails while events wait in the queue, so those are dispatched until
    // it succeeds. After that each path must either read or cancel, or the announced read would
    // stay open.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0)
            return false;
    }
    // Requests must be sent before the poll, or both sides might wait for each other.
    wl_display_flush(display_);
    pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
    // A timeout, or a poll cut short by a signal, ends in the cancel branch and does not count as
    // a lost connection.
    if (::poll(&fd, 1, timeoutMs) > 0 && (fd.revents & POLLIN)) {
        if (wl_display_read_events(display_) < 0)
            return false;
    } else {
        wl_display_cancel_read(display_);
    }
    // Reading only queues the events; the listeners run in this call.
    return wl_display_dispatch_pending(display_) >= 0;
}

// A connection the compositor ended: for the input inhibitor's refusal that
// is another client holding the input; any other end is the session's.
void WaylandBackend::checkConnection() {
    // libwayland keeps a fatal error once it has happened, so it can still be asked for after the
    // dispatch that met it.
    if (wl_display_get_error(display_) == 0)
        return;
    const wl_interface* interface = nullptr;
    // The interface is filled in for a protocol error only. For a connection that simply broke it
    // stays null, and the end counts as the session's.
    wl_display_get_protocol_error(display_, &interface, nullptr);
    if (interface == &zwlr_input_inhibit_manager_v1_interface)
        throw CannotLock{"another program inhibits the input (a screen locker?)"};
    throw session::SessionEnded{};
}

bool WaylandBackend::pollInput(InputEvent& event) {
    // The connection is read only when the queue is empty, so queued input comes out first. The
    // result of dispatchFor() is not needed, because checkConnection() asks the display itself.
    if (pending_.empty()) {
        dispatchFor(0);
        checkConnection();
        takeCloseRequests();
    }
    // protectedSaver is cleared when a run goes on unprotected, so this throws for a protected one
    // only. It stands before the queue is read, so no more input is handed out once the lock has
    // ended.
    if (lockEnded_ && lockDecided_ && options_.protectedSaver)
        throw CannotLock{"the compositor ended the session lock"};
    if (pending_.empty())
        return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
}

// Returns at the given nowMs() time or as soon as input is queued, whichever comes first. It waits
// in slices of at most 100 ms, so that an end signal is noticed, and looks after closed covers and
// close requests following each slice.
void WaylandBackend::waitUntil(std::uint32_t ms) {
    for (;;) {
        if (session::endSignalled())
            throw session::SessionEnded{};
        repeatKeys();
        if (!pending_.empty())
            return;
        const std::int32_t left = platform::msFromTo(nowMs(), ms);
        if (left <= 0)
            return;
        // A held key shortens the slice: with 80 ms left and a repeat due in 30, it waits 30; an
        // overdue repeat gives 0.
        int slice = std::min<int>(left, kSignalCheckMs);
        if (repeatKey_ != 0)
            slice = std::clamp<int>(platform::msFromTo(nowMs(), nextRepeatMs_), 0, slice);
        const bool alive = dispatchFor(slice);
        // On a dead connection dispatchFor() would fail again at once, so the exception thrown
        // here also keeps the loop from spinning.
        if (!alive)
            checkConnection();
        coverClosedOutputs();
        takeCloseRequests();
        if (!pending_.empty())
            return;
    }
}

// A cover the compositor closed (its layer surface's closed event) while
// its output stays is made again at once.
void WaylandBackend::coverClosedOutputs() {
    for (auto& o : outputs_) {
        // An output not yet described is left to outputDone(), which covers it.
        if (o->closed() && o->described())
            coverOutput(*o);
    }
}

// A protected saver locks the session as it covers the screen; an
// unprotected one only covers it, and any input ends it anyway.
void WaylandBackend::grabInput(bool grab) {
    if (!grab) {
        // Only the program's own end unlocks: after the right password, or
        // an unprotected saver closed by input. An end signal leaves the
        // session locked.
        if (!session::endSignalled())
            unlockSession();
        return;
    }
    // A later grab changes nothing, even after an ungrab: the first decision stands for the run.
    if (lockDecided_)
        return;
    lockDecided_ = true;
    // The callback may be unset, so it is tested before it is called. Clearing it below marks the
    // run as unprotected for pollInput().
    const bool wanted = options_.protectedSaver && options_.protectedSaver();
    if (!wanted) {
        options_.protectedSaver = nullptr;
        return;
    }
    lockSession();
}

// Tries three ways in turn: the session lock protocol, the input inhibitor together with
// layer-shell covers, and, with neither on offer, a request to logind at the end. A refusal of one
// of the first two throws CannotLock and does not fall through to the next.
void WaylandBackend::lockSession() {
    if (lockManager_) {
        lock_ = ext_session_lock_manager_v1_lock(lockManager_);
        ext_session_lock_v1_add_listener(lock_, &kLockListener, this);
        // The outputs are covered again before the wait, since lock_ now makes coverOutput() use
        // the lock; the compositor may hold back its locked event until these covers are there.
        for (auto& o : outputs_) {
            if (o->described())
                coverOutput(*o);
        }
        // The wait ends with locked, with finished, which is the refusal told below, or after 5
        // seconds without either, which throws.
        for (const auto until = nowMs() + kAnswerMs; !locked_ && !lockEnded_;) {
            if (platform::msFromTo(nowMs(), until) <= 0)
                throw CannotLock{"the compositor did not lock the session"};
            if (!dispatchFor(kSignalCheckMs))
                checkConnection();
        }
        if (!locked_)
            throw CannotLock{"the compositor refused the session lock (another locker holds it?)"};
        return;
    }
    if (inhibitManager_ && shells_.layerShell) {
        inhibitor_ = zwlr_input_inhibit_manager_v1_get_inhibitor(inhibitManager_);
        // A refusal arrives as a protocol error, which ends the connection. The round trip brings
        // it in, so that checkConnection() throws here and not at some later read.
        wl_display_roundtrip(display_);
        checkConnection();
        return;
    }
    std::fprintf(stderr,
                 "vantelle: this compositor offers no session lock: the saver runs unprotected "
                 "and asks logind to lock the session when it ends\n");
    logindAtEnd_ = true;
    // From here pollInput() treats the run as unprotected.
    options_.protectedSaver = nullptr;
}

// Each part clears its pointer, so a second call, as when grabInput(false) is followed by the
// destructor, does nothing more. A lock not yet confirmed is left alone, since unlocking it would
// be a protocol error.
void WaylandBackend::unlockSession() {
    if (lock_ && locked_) {
        ext_session_lock_v1_unlock_and_destroy(lock_);
        lock_ = nullptr;
        locked_ = false;
        // The compositor must have the request before we go.
        wl_display_roundtrip(display_);
    }
    // Destroying the inhibitor gives the input back to the other clients.
    if (inhibitor_) {
        zwlr_input_inhibitor_v1_destroy(inhibitor_);
        inhibitor_ = nullptr;
        wl_display_roundtrip(display_);
    }
}

}  // namespace

bool compositorReachable() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // libwayland tries a default socket name when the variable is unset; this test returns before
    // that can happen.
    if (!name || !*name)
        return false;
    // Connects for real and hangs up again, because the variable may name a socket on which
    // nothing listens.
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    wl_display_disconnect(display);
    return true;
}

std::unique_ptr<platform::Backend> openWaylandBackend(const WaylandOptions& options,
                                                      std::string& error) {
    auto backend = std::make_unique<WaylandBackend>(options);
    // On failure the unique_ptr destroys the backend as far as it was opened; its destructor skips
    // the Wayland part when display_ is null.
    if (!backend->open(error))
        return nullptr;
    return backend;
}

}  // namespace wayland
