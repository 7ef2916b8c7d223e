/*
 * Tells how long the user has been idle on a Wayland session, from the compositor or, failing
 * that, from GNOME's monitor on the session bus. CompositorIdle subscribes in open(); its events
 * then only set or clear a start time, which idleMs() turns into milliseconds. No thread or event
 * loop runs here, so those events are handled only inside open() and idleMs(). MutterIdle keeps no
 * time of its own and asks over D-Bus at each call. Both claim the same lock file, which admits
 * one watcher per display.
 */
#include "backends/wayland/wayland_idle.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <systemd/sd-bus.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "ext-idle-notify-v1-client.h"
#include "kde-idle-client.h"

namespace wayland {

namespace {

using Clock = std::chrono::steady_clock;

// The compositor tells the moment the seat has had no input for this long;
// the idle time runs on from there.
constexpr std::uint32_t kNoticeMs = 1000;

// One watcher per Wayland display: a lock file in the runtime folder, held
// while the process lives.
bool claimDisplay(const std::string& display) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string name = display;
    // WAYLAND_DISPLAY may be an absolute socket path, whose slashes would point the lock into
    // other folders: /run/user/1000/wayland-1 becomes _run_user_1000_wayland-1.
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string path =
        std::string(runtime && *runtime ? runtime : "/tmp") + "/vantelle-watch-" + name + ".lock";
    // O_CLOEXEC keeps the descriptor out of programs the process starts; one that inherited it
    // could hold the lock after the watcher has ended.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // LOCK_NB makes a second watcher fail at once instead of waiting. The kernel drops the lock
    // when the process ends, so a file left on disk blocks nobody.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    return true;  // the descriptor stays open, and the lock with it
}

std::string waylandDisplayName() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name ? name : "";
}

class CompositorIdle : public watch::IdleSource {
  public:
    // Also runs after an open() that stopped half way, hence the null checks. The proxies go
    // before the display, since they belong to its connection.
    ~CompositorIdle() override {
        if (notification_)
            ext_idle_notification_v1_destroy(notification_);
        if (kdeTimeout_)
            org_kde_kwin_idle_timeout_release(kdeTimeout_);
        if (display_)
            wl_display_disconnect(display_);
    }
    bool open(std::string& error);

    std::string displayName() const override { return waylandDisplayName(); }
    bool claimWatcher() override { return claimDisplay(displayName()); }
    unsigned long idleMs() override;
    bool screenSaverSuspended() override { return false; }  // inhibitors hold the time at 0

    void globalAdded(wl_registry* registry, std::uint32_t name, const char* interface);
    // The event comes when kNoticeMs have already passed, so the start is set back by as much:
    // handled at 10.0 s it gives 9.0 s, and idleMs() at 12.5 s returns 3500. The clock is read on
    // dispatch, so an event read late leaves the time that much short.
    void idled() { idleSince_ = Clock::now() - std::chrono::milliseconds(kNoticeMs); }
    void resumed() { idleSince_.reset(); }
    bool hasIdleProtocol() const { return notifier_ || kdeIdle_; }

  private:
    wl_display* display_ = nullptr;
    wl_seat* seat_ = nullptr;
    ext_idle_notifier_v1* notifier_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    ext_idle_notification_v1* notification_ = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
    std::optional<Clock::time_point> idleSince_;
    // Set once the connection has failed and never cleared: the display is not read again and the
    // idle time stays 0.
    bool gone_ = false;
};

const wl_registry_listener kRegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t) {
            static_cast<CompositorIdle*>(data)->globalAdded(registry, name, interface);
        },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

const ext_idle_notification_v1_listener kNotificationListener = {
    .idled = [](void* data,
                ext_idle_notification_v1*) { static_cast<CompositorIdle*>(data)->idled(); },
    .resumed = [](void* data,
                  ext_idle_notification_v1*) { static_cast<CompositorIdle*>(data)->resumed(); },
};

const org_kde_kwin_idle_timeout_listener kKdeTimeoutListener = {
    .idle = [](void* data,
               org_kde_kwin_idle_timeout*) { static_cast<CompositorIdle*>(data)->idled(); },
    .resumed = [](void* data,
                  org_kde_kwin_idle_timeout*) { static_cast<CompositorIdle*>(data)->resumed(); },
};

void CompositorIdle::globalAdded(wl_registry* registry, std::uint32_t name, const char* interface) {
    const std::string_view kind = interface;
    if (kind == wl_seat_interface.name && !seat_) {
        seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (kind == ext_idle_notifier_v1_interface.name) {
        notifier_ = static_cast<ext_idle_notifier_v1*>(
            wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    } else if (kind == org_kde_kwin_idle_interface.name) {
        kdeIdle_ = static_cast<org_kde_kwin_idle*>(
            wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
    }
}

bool CompositorIdle::open(std::string& error) {
    display_ = wl_display_connect(nullptr);
    if (!display_) {
        error = "vantelle: cannot connect to the Wayland compositor (" + displayName() + ")";
        return false;
    }
    wl_registry* registry = wl_display_get_registry(display_);
    wl_registry_add_listener(registry, &kRegistryListener, this);
    // The globals arrive as events, so seat_ and the idle protocols are known only after this
    // round trip.
    wl_display_roundtrip(display_);
    // error stays untouched here, which openWaylandIdle() takes as leave to try Mutter; a failed
    // connection sets it and ends the search.
    if (!seat_ || !hasIdleProtocol())
        return false;
    if (notifier_) {
        notification_ = ext_idle_notifier_v1_get_idle_notification(notifier_, kNoticeMs, seat_);
        ext_idle_notification_v1_add_listener(notification_, &kNotificationListener, this);
    } else {
        kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, kNoticeMs);
        org_kde_kwin_idle_timeout_add_listener(kdeTimeout_, &kKdeTimeoutListener, this);
    }
    wl_display_roundtrip(display_);
    return true;
}

// The watcher asks at least once a second; what the compositor said since
// is read first.
unsigned long CompositorIdle::idleMs() {
    if (!gone_) {
        wl_display_flush(display_);
        pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
        // The zero timeout keeps the caller from waiting, as wl_display_dispatch() alone would
        // block with nothing to read. A closed connection also makes poll() return above 0; the
        // dispatch then fails and sets gone_.
        if (::poll(&fd, 1, 0) > 0 && wl_display_dispatch(display_) < 0)
            gone_ = true;
        if (wl_display_dispatch_pending(display_) < 0)
            gone_ = true;
    }
    if (gone_ || !idleSince_)
        return 0;
    return static_cast<unsigned long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *idleSince_).count());
}

// GNOME: Mutter's idle monitor on the session bus tells the idle time
// itself, and keeps it at 0 while an application inhibits idling.
class MutterIdle : public watch::IdleSource {
  public:
    ~MutterIdle() override { sd_bus_flush_close_unref(bus_); }
    // A session bus without Mutter still opens, so one trial call decides whether this source is
    // usable.
    bool open() { return sd_bus_open_user(&bus_) >= 0 && read(nullptr); }

    std::string displayName() const override { return waylandDisplayName(); }
    bool claimWatcher() override { return claimDisplay(displayName()); }
    unsigned long idleMs() override {
        std::uint64_t ms = 0;
        // A failed call counts as 0, the same as activity, so a lost bus does not look like a long
        // idle time.
        return read(&ms) ? static_cast<unsigned long>(ms) : 0;
    }
    bool screenSaverSuspended() override { return false; }

  private:
    bool read(std::uint64_t* ms) {
        sd_bus_message* reply = nullptr;
        const int result = sd_bus_call_method(
            bus_, "org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core",
            "org.gnome.Mutter.IdleMonitor", "GetIdletime", nullptr, &reply, "");
        std::uint64_t value = 0;
        // The reply is read only after a successful call; the type t is an unsigned 64-bit
        // integer.
        const bool read = result >= 0 && sd_bus_message_read(reply, "t", &value) >= 0;
        sd_bus_message_unref(reply);
        if (ms)
            *ms = value;
        return read;
    }

    sd_bus* bus_ = nullptr;
};

}  // namespace

std::unique_ptr<watch::IdleSource> openWaylandIdle(std::string& error) {
    auto compositor = std::make_unique<CompositorIdle>();
    if (compositor->open(error))
        return compositor;
    if (!error.empty())
        return nullptr;
    auto mutter = std::make_unique<MutterIdle>();
    if (mutter->open())
        return mutter;
    error =
        "vantelle: the Wayland compositor tells no idle time (no ext-idle-notify-v1, "
        "org_kde_kwin_idle or GNOME idle monitor); try swayidle";
    return nullptr;
}

}  // namespace wayland
