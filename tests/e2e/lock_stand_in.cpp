#include "tests/e2e/lock_stand_in.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "ext-session-lock-v1-server.h"
#include "tests/e2e/harness.h"
#include "xdg-shell-server.h"

namespace e2e {

namespace {

// The size in surface units that covers are told to take on either output; the mode a client sees
// is this times the output's scale.
constexpr int kWidth = 640, kHeight = 480;
constexpr std::uint32_t kButtonFace = 0xC0C0C0;
constexpr int kPointerStart = 100;

// A client's shared memory, unmapped when the last holder lets go. The pool resource and each
// buffer cut from it hold a share, since a client may destroy the pool while its buffers live on.
struct Pool {
    void* memory = nullptr;
    std::size_t size = 0;
    ~Pool() {
        if (memory)
            ::munmap(memory, size);
    }
};

struct Buffer {
    std::shared_ptr<Pool> pool;
    int offset = 0, width = 0, height = 0, stride = 0;
};

struct OutputGlobal {
    std::string name;
    bool first = false;
    int scale = 1;
    wl_global* global = nullptr;
};

// Made with each wl_surface and deleted by its resource's destructor. pendingBuffer and frames
// gather what the next commit takes up; lastBuffer and lit remember what was seen last, so that
// only changes are recorded.
struct Surface {
    wl_resource* pendingBuffer = nullptr;
    std::vector<wl_resource*> frames;
    const OutputGlobal* output = nullptr;  // a lock surface's or a fullscreen toplevel's
    bool lockSurface = false;
    bool shown = false;  // committed with a buffer
    int scale = 1;
    std::string lastBuffer;
    bool lit = false;
};

std::uint32_t keyOf(char c) {
    static const std::map<char, std::uint32_t> keys = {
        {'a', KEY_A}, {'b', KEY_B}, {'c', KEY_C},      {'d', KEY_D},    {'e', KEY_E}, {'f', KEY_F},
        {'g', KEY_G}, {'h', KEY_H}, {'i', KEY_I},      {'j', KEY_J},    {'k', KEY_K}, {'l', KEY_L},
        {'m', KEY_M}, {'n', KEY_N}, {'o', KEY_O},      {'p', KEY_P},    {'q', KEY_Q}, {'r', KEY_R},
        {'s', KEY_S}, {'t', KEY_T}, {'u', KEY_U},      {'v', KEY_V},    {'w', KEY_W}, {'x', KEY_X},
        {'y', KEY_Y}, {'z', KEY_Z}, {'\n', KEY_ENTER}, {' ', KEY_SPACE}};
    const auto found = keys.find(c);
    // A character without a key here, an upper-case letter among them, is typed as a space.
    return found == keys.end() ? KEY_SPACE : found->second;
}

// What the pixels of a buffer show.
struct Seen {
    int face = 0;
    bool lit = false;
};

Seen look(const Buffer& buffer) {
    Seen seen;
    // Counted in bytes: 640x480 at stride 2560 from offset 0 ends at 1228800. A buffer that
    // reaches past its mapping is not read and counts as showing nothing.
    const std::size_t end =
        static_cast<std::size_t>(buffer.offset) +
        static_cast<std::size_t>(buffer.stride) * static_cast<std::size_t>(buffer.height);
    if (!buffer.pool->memory || end > buffer.pool->size)
        return seen;
    const auto* base = static_cast<const std::uint8_t*>(buffer.pool->memory) + buffer.offset;
    for (int y = 0; y < buffer.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            base + static_cast<std::size_t>(y) * buffer.stride);
        for (int x = 0; x < buffer.width; ++x) {
            // The top byte is alpha or unused in the two formats offered, so only the colour
            // counts: 0xFF000000 is black, not lit.
            const std::uint32_t p = row[x] & 0xFFFFFF;
            seen.face += p == kButtonFace;
            seen.lit = seen.lit || p != 0;
        }
    }
    return seen;
}

}  // namespace

// The mutex covers requests, prompt, commands, pinged and answered. The rest belongs to the
// compositor's thread once it runs, apart from stop, which is atomic, and what the constructor
// sets and nothing changes later, such as socket.
struct LockStandIn::State {
    Options options;
    std::string folder;
    std::string socket;
    wl_display* display = nullptr;
    std::thread thread;
    std::atomic<bool> stop{false};

    mutable std::mutex mutex;  // guards what the test thread reads or adds
    std::vector<std::string> requests;
    bool prompt = false;
    std::deque<std::function<void()>> commands;  // for the compositor's thread
    // pinged is the number of the last ping asked for, answered the last that came back; inStep
    // compares them.
    std::uint32_t pinged = 0;
    std::uint32_t answered = 0;

    OutputGlobal outputs[2] = {{"STAND-IN-1", true}, {"STAND-IN-2", false}};
    std::vector<wl_resource*> keyboards;
    std::vector<wl_resource*> pointers;
    std::vector<wl_resource*> wmBases;
    // Where the keys and the pointer go: the first output's lock surface
    // once locked, else its fullscreen toplevel once that shows.
    wl_resource* focus = nullptr;
    wl_resource* lock = nullptr;
    bool lockedSent = false;
    std::map<wl_resource*, Surface*> lockSurfaces;  // by wl_surface
    std::uint32_t serial = 1;
    std::string keymap;

    // Takes the mutex itself, and that is not recursive: a caller must not hold it already.
    void record(const std::string& entry) {
        std::lock_guard<std::mutex> guard(mutex);
        requests.push_back(entry);
    }
    // Queues work from the test thread; run carries it out on a later pass, in the order queued.
    void send(std::function<void()> command) {
        std::lock_guard<std::mutex> guard(mutex);
        commands.push_back(std::move(command));
    }
    void run();
    void committed(wl_resource* surface, Surface& state, const Buffer* buffer);
    void setFocus(wl_resource* surface);
    void enterKeyboard(wl_resource* keyboard);
    void enterPointer(wl_resource* pointer);
};

namespace {

// The stand-in running: libwayland-server keeps no data of ours per display.
LockStandIn::State* running = nullptr;

// Valid from the constructor's assignment until the destructor has destroyed the clients, whose
// resources still call it as they go.
LockStandIn::State& state() {
    return *running;
}

void destroyResource(wl_client*, wl_resource* resource) {
    wl_resource_destroy(resource);
}

Surface* surfaceOf(wl_resource* resource) {
    return static_cast<Surface*>(wl_resource_get_user_data(resource));
}

// Shared memory.
const struct wl_buffer_interface kBufferImpl = {.destroy = destroyResource};

const struct wl_shm_pool_interface kPoolImpl = {
    .create_buffer =
        [](wl_client* client, wl_resource* poolResource, std::uint32_t id, std::int32_t offset,
           std::int32_t width, std::int32_t height, std::int32_t stride, std::uint32_t) {
            auto* pool =
                static_cast<std::shared_ptr<Pool>*>(wl_resource_get_user_data(poolResource));
            // Copies the shared_ptr, which keeps the mapping alive after the pool resource is
            // gone. The destructor given below deletes the Buffer and with it this share.
            auto* buffer = new Buffer{*pool, offset, width, height, stride};
            wl_resource* resource = wl_resource_create(client, &wl_buffer_interface, 1, id);
            wl_resource_set_implementation(resource, &kBufferImpl, buffer, [](wl_resource* r) {
                delete static_cast<Buffer*>(wl_resource_get_user_data(r));
            });
        },
    .destroy = destroyResource,
    .resize = [](wl_client*, wl_resource*, std::int32_t) {},
};

const struct wl_shm_interface kShmImpl = {
    .create_pool =
        [](wl_client* client, wl_resource* shm, std::uint32_t id, std::int32_t fd,
           std::int32_t size) {
            auto pool = std::make_shared<Pool>();
            // MAP_SHARED lets look see what the client draws later, and reading is all it needs.
            // The mapping outlasts the descriptor, which is therefore closed at once.
            void* memory =
                ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
            ::close(fd);
            if (memory == MAP_FAILED) {
                wl_resource_post_error(shm, WL_SHM_ERROR_INVALID_FD, "cannot map the pool");
                return;
            }
            // Set only after the check, so that a failed pool's destructor never unmaps
            // MAP_FAILED.
            pool->memory = memory;
            pool->size = static_cast<std::size_t>(size);
            wl_resource* resource = wl_resource_create(client, &wl_shm_pool_interface, 1, id);
            wl_resource_set_implementation(
                resource, &kPoolImpl, new std::shared_ptr<Pool>(std::move(pool)),
                [](wl_resource* r) {
                    delete static_cast<std::shared_ptr<Pool>*>(wl_resource_get_user_data(r));
                });
        },
};

// Surfaces.
const struct wl_region_interface kRegionImpl = {
    .destroy = destroyResource,
    .add = [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {},
    .subtract = [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t) {},
};

// attach and frame only store; commit hands the result to committed. The empty handlers must stay,
// since libwayland aborts on a request whose table entry is null.
const struct wl_surface_interface kSurfaceImpl = {
    .destroy = destroyResource,
    .attach = [](wl_client*, wl_resource* surface, wl_resource* buffer, std::int32_t,
                 std::int32_t) { surfaceOf(surface)->pendingBuffer = buffer; },
    .damage = [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t,
                 std::int32_t) {},
    .frame =
        [](wl_client* client, wl_resource* surface, std::uint32_t id) {
            wl_resource* callback = wl_resource_create(client, &wl_callback_interface, 1, id);
            wl_resource_set_implementation(callback, nullptr, nullptr, nullptr);
            surfaceOf(surface)->frames.push_back(callback);
        },
    .set_opaque_region = [](wl_client*, wl_resource*, wl_resource*) {},
    .set_input_region = [](wl_client*, wl_resource*, wl_resource*) {},
    .commit =
        [](wl_client*, wl_resource* surface) {
            Surface& shown = *surfaceOf(surface);
            const Buffer* buffer = nullptr;
            // Without a new attach, buffer stays null and committed records nothing for this
            // commit; shown keeps its value from earlier ones.
            if (shown.pendingBuffer) {
                buffer = static_cast<Buffer*>(wl_resource_get_user_data(shown.pendingBuffer));
                shown.shown = true;
            }
            // This comes before the release: from then on the client may draw into the buffer
            // again, and look could read a half-made picture.
            state().committed(surface, shown, buffer);
            if (shown.pendingBuffer)
                wl_buffer_send_release(shown.pendingBuffer);
            shown.pendingBuffer = nullptr;
            // Answered at once and not at a screen refresh, so a client waiting for its frame goes
            // on immediately. A callback serves once, hence the destroy after done.
            for (wl_resource* callback : shown.frames) {
                wl_callback_send_done(callback, 0);
                wl_resource_destroy(callback);
            }
            shown.frames.clear();
        },
    .set_buffer_transform = [](wl_client*, wl_resource*, std::int32_t) {},
    .set_buffer_scale = [](wl_client*, wl_resource* surface,
                           std::int32_t scale) { surfaceOf(surface)->scale = scale; },
    .damage_buffer = [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t) {},
    .offset = [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
};

const struct wl_compositor_interface kCompositorImpl = {
    .create_surface =
        [](wl_client* client, wl_resource*, std::uint32_t id) {
            wl_resource* resource = wl_resource_create(client, &wl_surface_interface, 4, id);
            wl_resource_set_implementation(resource, &kSurfaceImpl, new Surface,
                                           [](wl_resource* r) {
                                               // The map and focus hold bare pointers to this
                                               // surface, so both let go before it is deleted.
                                               state().lockSurfaces.erase(r);
                                               if (state().focus == r)
                                                   state().focus = nullptr;
                                               delete surfaceOf(r);
                                           });
        },
    .create_region =
        [](wl_client* client, wl_resource*, std::uint32_t id) {
            wl_resource* resource = wl_resource_create(client, &wl_region_interface, 1, id);
            wl_resource_set_implementation(resource, &kRegionImpl, nullptr, nullptr);
        },
};

// Fullscreen toplevels: the covers without a lock. Their user data is
// their wl_surface.
const struct xdg_toplevel_interface kToplevelImpl = {
    .destroy = destroyResource,
    .set_parent = [](wl_client*, wl_resource*, wl_resource*) {},
    .set_title = [](wl_client*, wl_resource*, const char*) {},
    .set_app_id = [](wl_client*, wl_resource*, const char*) {},
    .show_window_menu = [](wl_client*, wl_resource*, wl_resource*, std::uint32_t, std::int32_t,
                           std::int32_t) {},
    .move = [](wl_client*, wl_resource*, wl_resource*, std::uint32_t) {},
    .resize = [](wl_client*, wl_resource*, wl_resource*, std::uint32_t, std::uint32_t) {},
    .set_max_size = [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
    .set_min_size = [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
    .set_maximized = [](wl_client*, wl_resource*) {},
    .unset_maximized = [](wl_client*, wl_resource*) {},
    .set_fullscreen =
        [](wl_client*, wl_resource* toplevel, wl_resource* output) {
            auto* surface = static_cast<wl_resource*>(wl_resource_get_user_data(toplevel));
            // When the client names no output, the surface keeps what it had. One that has none is
            // neither recorded nor given the input by committed.
            if (surface && output)
                surfaceOf(surface)->output =
                    static_cast<const OutputGlobal*>(wl_resource_get_user_data(output));
        },
    .unset_fullscreen = [](wl_client*, wl_resource*) {},
    .set_minimized = [](wl_client*, wl_resource*) {},
};

const struct xdg_surface_interface kXdgSurfaceImpl = {
    .destroy = destroyResource,
    .get_toplevel =
        [](wl_client* client, wl_resource* xdgSurface, std::uint32_t id) {
            wl_resource* toplevel = wl_resource_create(client, &xdg_toplevel_interface, 1, id);
            // The user data passes straight through: the xdg_surface holds the wl_surface
            // resource, and so does its toplevel.
            wl_resource_set_implementation(toplevel, &kToplevelImpl,
                                           wl_resource_get_user_data(xdgSurface), nullptr);
            // The array of states is sent empty. The xdg_surface's configure comes last because it
            // closes the set, and a client waits for it before it attaches a buffer.
            wl_array states;
            wl_array_init(&states);
            xdg_toplevel_send_configure(toplevel, kWidth, kHeight, &states);
            wl_array_release(&states);
            xdg_surface_send_configure(xdgSurface, state().serial++);
        },
    .get_popup = [](wl_client*, wl_resource*, std::uint32_t, wl_resource*, wl_resource*) {},
    .set_window_geometry = [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t,
                              std::int32_t) {},
    .ack_configure = [](wl_client*, wl_resource*, std::uint32_t) {},
};

const struct xdg_wm_base_interface kWmBaseImpl = {
    .destroy = destroyResource,
    .create_positioner = [](wl_client*, wl_resource*, std::uint32_t) {},
    .get_xdg_surface =
        [](wl_client* client, wl_resource*, std::uint32_t id, wl_resource* surface) {
            wl_resource* resource = wl_resource_create(client, &xdg_surface_interface, 1, id);
            wl_resource_set_implementation(resource, &kXdgSurfaceImpl, surface, nullptr);
        },
    .pong =
        [](wl_client*, wl_resource*, std::uint32_t serial) {
            std::lock_guard<std::mutex> guard(state().mutex);
            state().answered = serial;
        },
};

// The seat.
void sendKeymap(wl_resource* keyboard) {
    const std::string& keymap = state().keymap;
    const int fd = ::memfd_create("stand-in-keymap", MFD_CLOEXEC);
    // One byte more for the closing null, which the protocol expects with the xkb text. A short
    // write counts as a failure, and the keyboard then gets no keymap at all.
    const std::size_t size = keymap.size() + 1;
    if (fd < 0 || ::write(fd, keymap.c_str(), size) != static_cast<ssize_t>(size)) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    // libwayland duplicates the descriptor when it queues the event, so ours can be closed right
    // after.
    wl_keyboard_send_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                            static_cast<std::uint32_t>(size));
    ::close(fd);
    if (wl_resource_get_version(keyboard) >= WL_KEYBOARD_REPEAT_INFO_SINCE_VERSION)
        wl_keyboard_send_repeat_info(keyboard, 0, 0);  // no repeat: a key is one key
}

// Called from resource destructors: takes the resource off the list that the member pointer names,
// so that no later event goes to a freed one. A resource not in the list changes nothing.
void forget(std::vector<wl_resource*> LockStandIn::State::*list, wl_resource* resource) {
    auto& resources = state().*list;
    resources.erase(std::remove(resources.begin(), resources.end(), resource), resources.end());
}

const struct wl_keyboard_interface kKeyboardImpl = {.release = destroyResource};
const struct wl_pointer_interface kPointerImpl = {
    .set_cursor = [](wl_client*, wl_resource*, std::uint32_t, wl_resource*, std::int32_t,
                     std::int32_t) {},
    .release = destroyResource,
};

const struct wl_seat_interface kSeatImpl = {
    .get_pointer =
        [](wl_client* client, wl_resource* seat, std::uint32_t id) {
            wl_resource* pointer = wl_resource_create(client, &wl_pointer_interface,
                                                      wl_resource_get_version(seat), id);
            wl_resource_set_implementation(pointer, &kPointerImpl, nullptr, [](wl_resource* r) {
                forget(&LockStandIn::State::pointers, r);
            });
            state().pointers.push_back(pointer);
            // A client may ask for its pointer after a surface has got the focus, so it is told of
            // that here; setFocus covers the other order.
            state().enterPointer(pointer);
        },
    .get_keyboard =
        [](wl_client* client, wl_resource* seat, std::uint32_t id) {
            wl_resource* keyboard = wl_resource_create(client, &wl_keyboard_interface,
                                                       wl_resource_get_version(seat), id);
            wl_resource_set_implementation(keyboard, &kKeyboardImpl, nullptr, [](wl_resource* r) {
                forget(&LockStandIn::State::keyboards, r);
            });
            state().keyboards.push_back(keyboard);
            // The keymap goes first: a client cannot make sense of keys and modifiers without it.
            sendKeymap(keyboard);
            state().enterKeyboard(keyboard);
        },
    .get_touch = [](wl_client*, wl_resource*, std::uint32_t) {},
    .release = destroyResource,
};

const struct wl_output_interface kOutputImpl = {.release = destroyResource};

// The session lock.
const struct ext_session_lock_surface_v1_interface kLockSurfaceImpl = {
    .destroy = destroyResource,
    .ack_configure =
        [](wl_client*, wl_resource* resource, std::uint32_t) {
            auto* surface = static_cast<Surface*>(wl_resource_get_user_data(resource));
            state().record("ack_configure " + surface->output->name);
        },
};

const struct ext_session_lock_v1_interface kLockImpl = {
    .destroy =
        [](wl_client*, wl_resource* lock) {
            state().record("destroy");
            wl_resource_destroy(lock);
        },
    .get_lock_surface =
        [](wl_client* client, wl_resource*, std::uint32_t id, wl_resource* surface,
           wl_resource* output) {
            auto* global = static_cast<const OutputGlobal*>(wl_resource_get_user_data(output));
            // Marks the wl_surface as a lock surface, which keeps committed from treating it as a
            // plain cover, and lists it there for the count that decides when the session is
            // locked.
            Surface* shown = surfaceOf(surface);
            shown->output = global;
            shown->lockSurface = true;
            state().lockSurfaces[surface] = shown;
            state().record("get_lock_surface " + global->name);
            wl_resource* resource =
                wl_resource_create(client, &ext_session_lock_surface_v1_interface, 1, id);
            wl_resource_set_implementation(resource, &kLockSurfaceImpl, shown, nullptr);
            ext_session_lock_surface_v1_send_configure(resource, state().serial++, kWidth, kHeight);
        },
    .unlock_and_destroy =
        [](wl_client*, wl_resource* lock) {
            // Recorded under another name than destroy, so a test can tell an unlock from a lock
            // object merely given up.
            state().record("unlock_and_destroy");
            wl_resource_destroy(lock);
        },
};

const struct ext_session_lock_manager_v1_interface kLockManagerImpl = {
    .destroy = destroyResource,
    .lock =
        [](wl_client* client, wl_resource*, std::uint32_t id) {
            state().record("lock");
            wl_resource* lock = wl_resource_create(client, &ext_session_lock_v1_interface, 1, id);
            wl_resource_set_implementation(lock, &kLockImpl, nullptr, [](wl_resource* r) {
                // A refused lock was never stored, so its end must leave the stored one alone.
                if (state().lock == r)
                    state().lock = nullptr;
            });
            // finished is the protocol's refusal. The lock is not stored and the focus stays where
            // it was, so covers without a lock go on working.
            if (state().options.refuseLock) {
                ext_session_lock_v1_send_finished(lock);
                return;
            }
            state().lock = lock;
            state().focus = nullptr;  // nothing of the session has the input now
        },
};

void bindOutput(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    auto* output = static_cast<OutputGlobal*>(data);
    wl_resource* r =
        wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(r, &kOutputImpl, data, nullptr);
    wl_output_send_geometry(r, 0, 0, 0, 0, 0, "stand-in", "stand-in", WL_OUTPUT_TRANSFORM_NORMAL);
    // The mode is in physical pixels: at scale 2 it is 1280x960 for covers of 640x480.
    wl_output_send_mode(r, WL_OUTPUT_MODE_CURRENT, kWidth * output->scale, kHeight * output->scale,
                        60000);
    wl_output_send_scale(r, output->scale);
    if (version >= WL_OUTPUT_NAME_SINCE_VERSION)
        wl_output_send_name(r, output->name.c_str());
    // done closes the batch; a client applies the values above only when it comes.
    wl_output_send_done(r);
}

// addOutput uses this too: a returning output is a new global with the same OutputGlobal behind
// it, so its name and scale are as before.
wl_global* announceOutput(wl_display* display, OutputGlobal& output) {
    return wl_global_create(display, &wl_output_interface, 4, &output, bindOutput);
}

// Impl is deduced from the table passed. The interface and the table must belong together, as
// libwayland takes the table as a bare pointer and cannot check it.
template <typename Impl>
void bindAs(wl_client* client, void* data, std::uint32_t version, std::uint32_t id,
            const wl_interface* interface, const Impl* impl) {
    wl_resource* resource = wl_resource_create(client, interface, static_cast<int>(version), id);
    wl_resource_set_implementation(resource, impl, data, nullptr);
}

}  // namespace

void LockStandIn::State::enterKeyboard(wl_resource* keyboard) {
    // An event can name only objects of the client it goes to, so another client's keyboards are
    // passed over. get_keyboard and setFocus both come here, whichever happens second.
    if (!focus || wl_resource_get_client(keyboard) != wl_resource_get_client(focus))
        return;
    wl_array pressed;
    wl_array_init(&pressed);
    wl_keyboard_send_enter(keyboard, serial++, focus, &pressed);
    wl_array_release(&pressed);
    wl_keyboard_send_modifiers(keyboard, serial++, 0, 0, 0, 0);
}

void LockStandIn::State::enterPointer(wl_resource* pointer) {
    if (!focus || wl_resource_get_client(pointer) != wl_resource_get_client(focus))
        return;
    wl_pointer_send_enter(pointer, serial++, focus, wl_fixed_from_int(kPointerStart),
                          wl_fixed_from_int(kPointerStart));
    // From this version on a client takes pointer events as a group that ends with the frame
    // event.
    if (wl_resource_get_version(pointer) >= WL_POINTER_FRAME_SINCE_VERSION)
        wl_pointer_send_frame(pointer);
}

void LockStandIn::State::setFocus(wl_resource* surface) {
    focus = surface;
    for (wl_resource* keyboard : keyboards)
        enterKeyboard(keyboard);
    for (wl_resource* pointer : pointers)
        enterPointer(pointer);
}

// What a commit shows is recorded; the first output's cover takes the
// input when it first shows, and once every output's lock surface shows,
// the session is locked and the first one's takes it.
void LockStandIn::State::committed(wl_resource* surface, Surface& shown, const Buffer* buffer) {
    if (buffer && shown.output) {
        const std::string described =
            "buffer " + shown.output->name + " " + std::to_string(buffer->width) + "x" +
            std::to_string(buffer->height) + " scale " + std::to_string(shown.scale);
        const Seen seen = look(*buffer);
        if (described != shown.lastBuffer)
            record(described);
        // Only the step from black to lit is recorded; a black buffer resets it, so the next lit
        // one counts anew.
        if (seen.lit && !shown.lit)
            record("lit " + shown.output->name);
        shown.lastBuffer = described;
        shown.lit = seen.lit;
        if (surface == focus) {
            // record has let go of the mutex by now. Only the focused surface sets prompt, and it
            // takes more than 1000 pixels of the button face colour: 1001 are enough, 1000 are
            // not.
            std::lock_guard<std::mutex> guard(mutex);
            prompt = seen.face > 1000;
        }
    }
    // A cover takes the input only while there is no lock and nothing else has it; lock surfaces
    // wait for the count below.
    if (buffer && !lock && !focus && shown.output && shown.output->first && !shown.lockSurface)
        setFocus(surface);
    if (lockedSent || !lock || !shown.lockSurface)
        return;
    int shownOutputs = 0;
    // Adds 1 for each lock surface that has had a buffer: with one shown and one still waiting the
    // sum is 1, and no locked event goes out yet.
    for (const auto& [resource, s] : lockSurfaces)
        shownOutputs += s->shown;
    if (shownOutputs < 2)
        return;
    ext_session_lock_v1_send_locked(lock);
    lockedSent = true;
    record("locked");
    for (const auto& [resource, s] : lockSurfaces) {
        if (s->output->first)
            setFocus(resource);
    }
}

void LockStandIn::State::run() {
    wl_event_loop* loop = wl_display_get_event_loop(display);
    while (!stop) {
        // Waits at most 10 ms for something to happen, so that a queued command or stop is noticed
        // soon even when the client is silent.
        wl_event_loop_dispatch(loop, 10);
        std::deque<std::function<void()>> now;
        {
            std::lock_guard<std::mutex> guard(mutex);
            // Taken out in one swap so that they run without the mutex: the test thread can go on
            // queueing, and a command may take the mutex itself.
            now.swap(commands);
        }
        for (auto& command : now)
            command();
        // Events only gather in a buffer until flushed; this sends those of the handlers and of
        // the commands alike.
        wl_display_flush_clients(display);
    }
}

LockStandIn::LockStandIn(Options options) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.options = options;
    s.outputs[0].scale = options.firstOutputScale;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap) {
        char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        s.keymap = text;
        std::free(text);
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
    char pattern[] = "/tmp/vantelle-stand-in-XXXXXX";
    if (s.keymap.empty() || !::mkdtemp(pattern))
        return;
    s.folder = pattern;
    const std::string path = s.folder + "/wayland-stand-in";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns and simply waits until the loop takes it.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    s.display = wl_display_create();
    // Set before the socket and the globals are added, since their handlers reach State through
    // it.
    running = &s;
    // On success the display owns the descriptor and closes it in the end; on failure it is still
    // ours to close.
    if (wl_display_add_socket_fd(s.display, fd) != 0) {
        ::close(fd);
        return;
    }
    wl_global_create(s.display, &wl_compositor_interface, 4, &s,
                     [](wl_client* c, void* d, std::uint32_t v, std::uint32_t id) {
                         bindAs(c, d, v, id, &wl_compositor_interface, &kCompositorImpl);
                     });
    wl_global_create(s.display, &wl_shm_interface, 1, &s,
                     [](wl_client* c, void* d, std::uint32_t, std::uint32_t id) {
                         wl_resource* r = wl_resource_create(c, &wl_shm_interface, 1, id);
                         wl_resource_set_implementation(r, &kShmImpl, d, nullptr);
                         wl_shm_send_format(r, WL_SHM_FORMAT_XRGB8888);
                         wl_shm_send_format(r, WL_SHM_FORMAT_ARGB8888);
                     });
    wl_global_create(s.display, &xdg_wm_base_interface, 1, &s,
                     [](wl_client* c, void* d, std::uint32_t v, std::uint32_t id) {
                         wl_resource* r =
                             wl_resource_create(c, &xdg_wm_base_interface, static_cast<int>(v), id);
                         wl_resource_set_implementation(r, &kWmBaseImpl, d, [](wl_resource* w) {
                             forget(&LockStandIn::State::wmBases, w);
                         });
                         state().wmBases.push_back(r);
                     });
    wl_global_create(
        s.display, &wl_seat_interface, 5, &s,
        [](wl_client* c, void* d, std::uint32_t v, std::uint32_t id) {
            wl_resource* r = wl_resource_create(c, &wl_seat_interface, static_cast<int>(v), id);
            wl_resource_set_implementation(r, &kSeatImpl, d, nullptr);
            wl_seat_send_capabilities(r, WL_SEAT_CAPABILITY_KEYBOARD | WL_SEAT_CAPABILITY_POINTER);
        });
    for (OutputGlobal& output : s.outputs)
        output.global = announceOutput(s.display, output);
    if (options.offerLock) {
        wl_global_create(s.display, &ext_session_lock_manager_v1_interface, 1, &s,
                         [](wl_client* c, void* d, std::uint32_t v, std::uint32_t id) {
                             bindAs(c, d, v, id, &ext_session_lock_manager_v1_interface,
                                    &kLockManagerImpl);
                         });
    }
    s.socket = path;
    // Comes last, since from here on the display belongs to the thread. State sits on the heap
    // behind state_, so the reference stays good until the destructor has joined the thread.
    s.thread = std::thread([&s] { s.run(); });
}

LockStandIn::~LockStandIn() {
    State& s = *state_;
    if (s.thread.joinable()) {
        s.stop = true;
        s.thread.join();
    }
    if (s.display) {
        // Clients go first, while running and State still stand: destroying their resources runs
        // the destructors above, which use both.
        wl_display_destroy_clients(s.display);
        wl_display_destroy(s.display);
    }
    running = nullptr;
    if (!s.folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(s.folder, ignored);
    }
}

// Needs no mutex: it is set before the thread starts and not changed afterwards.
const std::string& LockStandIn::socket() const {
    return state_->socket;
}

std::vector<std::string> LockStandIn::requests() const {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->requests;
}

bool LockStandIn::waitForRequest(const std::string& entry, int times, int waitMs) const {
    for (int attempt = 0; attempt <= waitMs / 25; ++attempt) {
        const auto all = requests();
        if (std::count(all.begin(), all.end(), entry) >= times)
            return true;
        pause(25);
    }
    return false;
}

// prompt changes only when the focused surface commits a buffer. It is false until then, so
// waiting for false can succeed at once.
bool LockStandIn::waitForPrompt(bool shown, int waitMs) const {
    for (int attempt = 0; attempt < waitMs / 25; ++attempt) {
        {
            std::lock_guard<std::mutex> guard(state_->mutex);
            if (state_->prompt == shown)
                return true;
        }
        pause(25);
    }
    return false;
}

// Returns before the keys are sent; inStep called afterwards tells when the client has had them.
// Each character is a press and then a release, and with no focus the whole text is dropped.
void LockStandIn::type(const std::string& text) {
    State& s = *state_;
    s.send([&s, text] {
        if (!s.focus)
            return;
        for (const char c : text) {
            for (const bool pressed : {true, false}) {
                for (wl_resource* keyboard : s.keyboards) {
                    if (wl_resource_get_client(keyboard) == wl_resource_get_client(s.focus))
                        wl_keyboard_send_key(keyboard, s.serial++, 0, keyOf(c),
                                             pressed ? WL_KEYBOARD_KEY_STATE_PRESSED
                                                     : WL_KEYBOARD_KEY_STATE_RELEASED);
                }
            }
        }
    });
}

// x and y are a place in the focused surface's own units, not a shift from the last one. With no
// focus nothing is sent.
void LockStandIn::movePointer(int x, int y) {
    State& s = *state_;
    s.send([&s, x, y] {
        if (!s.focus)
            return;
        for (wl_resource* pointer : s.pointers) {
            if (wl_resource_get_client(pointer) != wl_resource_get_client(s.focus))
                continue;
            wl_pointer_send_motion(pointer, 0, wl_fixed_from_int(x), wl_fixed_from_int(y));
            if (wl_resource_get_version(pointer) >= WL_POINTER_FRAME_SINCE_VERSION)
                wl_pointer_send_frame(pointer);
        }
    });
}

// index is 0 or 1. Clients hear that the global has gone, while the OutputGlobal stays for the
// surfaces that point to it. Clearing global makes a second call do nothing and lets addOutput
// announce it again.
void LockStandIn::removeOutput(int index) {
    State& s = *state_;
    s.send([&s, index] {
        if (s.outputs[index].global)
            wl_global_destroy(s.outputs[index].global);
        s.outputs[index].global = nullptr;
    });
}

void LockStandIn::addOutput(int index) {
    State& s = *state_;
    s.send([&s, index] {
        if (!s.outputs[index].global)
            s.outputs[index].global = announceOutput(s.display, s.outputs[index]);
    });
}

// Queues a numbered ping behind the commands given so far and waits about 10 s at most for its
// pong. A client gets its events in order, so its answer shows that it has read those sent before.
// With no xdg_wm_base bound nobody is pinged and the result is false.
bool LockStandIn::inStep() const {
    State& s = *state_;
    std::uint32_t ping = 0;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        // Numbered and queued under one lock, so that pings go out in rising order and a later
        // answer also settles the earlier ones.
        ping = ++s.pinged;
        s.commands.push_back([&s, ping] {
            for (wl_resource* base : s.wmBases)
                xdg_wm_base_send_ping(base, ping);
        });
    }
    for (int attempt = 0; attempt < 400; ++attempt) {
        {
            std::lock_guard<std::mutex> guard(s.mutex);
            if (s.answered >= ping)
                return true;
        }
        pause(25);
    }
    return false;
}

}  // namespace e2e
