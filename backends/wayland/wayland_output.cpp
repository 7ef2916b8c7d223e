/*
 * Keeps one output covered by a surface and puts the current frame on it, with black around the
 * frame. cover() and coverLocked() give the surface its role, and nothing is drawn until the first
 * configure brings a size. Changes go through addStale(), which notes the area for each buffer and
 * for the next commit, and then draw(), which updates one free buffer and commits it. Only one
 * frame callback is outstanding at a time, so faster changes gather until frameDone() draws them
 * together. The Frame and the Shells are kept by pointer and must outlive their use here.
 */
#include "backends/wayland/wayland_output.h"

#include <algorithm>
#include <cmath>

#include "ext-session-lock-v1-client.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace wayland {

namespace {

// More stale rectangles than this in one buffer become their bounding box.
constexpr std::size_t kMostStale = 32;

const zwlr_layer_surface_v1_listener kLayerListener = {
    .configure =
        [](void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
           std::uint32_t height) {
            // The ack has to go out before configure(), which may commit a buffer at once: that
            // commit answers the acked serial.
            zwlr_layer_surface_v1_ack_configure(layer, serial);
            static_cast<Output*>(data)->configure(static_cast<int>(width),
                                                  static_cast<int>(height));
        },
    .closed = [](void* data, zwlr_layer_surface_v1*) { static_cast<Output*>(data)->close(); },
};

const ext_session_lock_surface_v1_listener kLockSurfaceListener = {
    .configure =
        [](void* data, ext_session_lock_surface_v1* surface, std::uint32_t serial,
           std::uint32_t width, std::uint32_t height) {
            ext_session_lock_surface_v1_ack_configure(surface, serial);
            static_cast<Output*>(data)->configure(static_cast<int>(width),
                                                  static_cast<int>(height));
        },
};

// A toplevel's size comes with its configure and applies at the surface's.
struct ToplevelSize {
    int width = 0;
    int height = 0;
};

const xdg_toplevel_listener kToplevelListener = {
    .configure =
        [](void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
            auto* output = static_cast<Output*>(data);
            output->setPendingSize(width, height);
        },
    .close = [](void*, xdg_toplevel*) {},
    .configure_bounds = [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

const xdg_surface_listener kXdgSurfaceListener = {
    .configure =
        [](void* data, xdg_surface* surface, std::uint32_t serial) {
            xdg_surface_ack_configure(surface, serial);
            static_cast<Output*>(data)->applyPendingSize();
        },
};

const wl_callback_listener kFrameListener = {
    .done =
        [](void* data, wl_callback* callback, std::uint32_t) {
            // A callback fires once, so the proxy is spent. frameDone() then forgets the pointer,
            // which keeps uncover() from destroying it a second time.
            wl_callback_destroy(callback);
            static_cast<Output*>(data)->frameDone();
        },
};

RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // right and bottom are exclusive, so areas that only touch do not meet: columns 0 to 10 and 10
    // to 20 give left 10 and right 10, hence the zero rectangle.
    if (r.left >= r.right || r.top >= r.bottom)
        return RECT{0, 0, 0, 0};
    return r;
}

bool empty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

}  // namespace

Output::Output(std::uint32_t globalName, wl_output* output)
    : globalName_(globalName), output_(output) {}

Output::~Output() {
    uncover();
    if (wl_output_get_version(output_) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(output_);
    else
        wl_output_destroy(output_);
}

// Takes down an earlier cover first, so covering twice leaves one surface. The address of shells
// is kept because freeBuffer() needs its shm later.
void Output::makeSurface(const Shells& shells) {
    uncover();
    shells_ = &shells;
    surface_ = wl_compositor_create_surface(shells.compositor);
    wl_surface_set_buffer_scale(surface_, scale_);
}

void Output::cover(const Shells& shells) {
    makeSurface(shells);
    if (shells.layerShell) {
        layer_ = zwlr_layer_shell_v1_get_layer_surface(
            shells.layerShell, surface_, output_, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "vantelle");
        // With no size set, the four anchors let the compositor stretch the layer over the output
        // and report the size in its configure.
        zwlr_layer_surface_v1_set_anchor(
            layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                        ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // Nothing else on the output moves aside for it: it covers them.
        zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
        zwlr_layer_surface_v1_add_listener(layer_, &kLayerListener, this);
    } else {
        xdgSurface_ = xdg_wm_base_get_xdg_surface(shells.wmBase, surface_);
        xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
        toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
        xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
        xdg_toplevel_set_title(toplevel_, "Vantelle");
        xdg_toplevel_set_app_id(toplevel_, "vantelle");
        xdg_toplevel_set_fullscreen(toplevel_, output_);
    }
    // A commit without a buffer asks for the first configure; attaching one before that is a
    // protocol error, so draw() waits for configured_.
    wl_surface_commit(surface_);
}

// Unlike cover() it commits nothing: a lock surface gets its configure on creation, and a commit
// before the first ack is a protocol error.
void Output::coverLocked(const Shells& shells, ext_session_lock_v1* lock) {
    makeSurface(shells);
    lockSurface_ = ext_session_lock_v1_get_lock_surface(lock, surface_, output_);
    ext_session_lock_surface_v1_add_listener(lockSurface_, &kLockSurfaceListener, this);
}

// Role objects go before the surface, and the toplevel before its xdg_surface, as the protocols
// demand. The frame callback goes too, or a late done would reach an output that no longer waits
// for it. frame_ stays, so the next cover shows the same frame.
void Output::uncover() {
    if (frameCallback_)
        wl_callback_destroy(frameCallback_);
    frameCallback_ = nullptr;
    if (lockSurface_)
        ext_session_lock_surface_v1_destroy(lockSurface_);
    if (layer_)
        zwlr_layer_surface_v1_destroy(layer_);
    if (toplevel_)
        xdg_toplevel_destroy(toplevel_);
    if (xdgSurface_)
        xdg_surface_destroy(xdgSurface_);
    if (surface_)
        wl_surface_destroy(surface_);
    lockSurface_ = nullptr;
    layer_ = nullptr;
    toplevel_ = nullptr;
    xdgSurface_ = nullptr;
    surface_ = nullptr;
    configured_ = false;
    closed_ = false;
    buffers_.clear();
}

// A size of 0 is the client's choice: the output's own.
void Output::configure(int width, int height) {
    // In surface units, not pixels: a mode 3840 wide at scale 2 gives 1920.
    const int w = width > 0 ? width : modeWidth_ / scale_;
    const int h = height > 0 ? height : modeHeight_ / scale_;
    const bool resized = w != configuredWidth_ || h != configuredHeight_;
    configuredWidth_ = std::max(1, w);
    configuredHeight_ = std::max(1, h);
    // The first configure of a cover counts as a change even at the same size, since the new
    // surface has shown nothing yet. Buffers of the old size are dropped; their successors are
    // marked stale in freeBuffer().
    if (resized || !configured_) {
        buffers_.clear();
        addStale(RECT{0, 0, static_cast<std::int16_t>(pixelWidth()),
                      static_cast<std::int16_t>(pixelHeight())});
    }
    configured_ = true;
    draw();
}

void Output::showFrame(const Frame* frame) {
    frame_ = frame;
    addStale(RECT{0, 0, static_cast<std::int16_t>(pixelWidth()),
                  static_cast<std::int16_t>(pixelHeight())});
    draw();
}

void Output::frameChanged(const std::vector<RECT>& changed) {
    // Nothing is lost by returning: showFrame() and the first configure each mark the whole cover
    // stale.
    if (!frame_ || !configured_)
        return;
    const int left = frameLeft(), top = frameTop();
    for (const RECT& r : changed) {
        addStale(RECT{
            static_cast<std::int16_t>(r.left + left), static_cast<std::int16_t>(r.top + top),
            static_cast<std::int16_t>(r.right + left), static_cast<std::int16_t>(r.bottom + top)});
    }
    draw();
}

POINT Output::toFrame(double x, double y) const {
    // From surface units to the frame's pixels: at scale 2 with the frame's left at 100, x 75.5
    // gives 151 - 100 = 51. Points on the black border come out negative or past the frame's size
    // and are not clamped.
    const int px = static_cast<int>(std::floor(x * scale_)) - frameLeft();
    const int py = static_cast<int>(std::floor(y * scale_)) - frameTop();
    return POINT{static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)};
}

// Each buffer remembers what it has missed since it was last drawn, so one
// the compositor gives back is brought up to date with only those rows.
void Output::addStale(const RECT& area) {
    const RECT whole{0, 0, static_cast<std::int16_t>(pixelWidth()),
                     static_cast<std::int16_t>(pixelHeight())};
    const RECT r = intersect(area, whole);
    if (empty(r))
        return;
    for (auto& buffer : buffers_) {
        std::vector<RECT>& stale = buffer->stale;
        stale.push_back(r);
        if (stale.size() > kMostStale) {
            RECT box = stale.front();
            for (const RECT& s : stale)
                box = RECT{std::min(box.left, s.left), std::min(box.top, s.top),
                           std::max(box.right, s.right), std::max(box.bottom, s.bottom)};
            stale.assign(1, box);
        }
    }
    // Damage is counted per commit, staleness per buffer. With buffers A and B, a change r1 drawn
    // into A and then r2 into B makes B repaint both, while the compositor, already shown r1, is
    // told only of r2.
    pendingDamage_.push_back(r);
    pending_ = true;
}

// Allocates only when no buffer is free, and returns null if that fails. The pointer is good until
// buffers_ is cleared.
Output::Buffer* Output::freeBuffer() {
    for (auto& buffer : buffers_) {
        if (!buffer->shm.busy())
            return buffer.get();
    }
    auto buffer = std::make_unique<Buffer>();
    if (!buffer->shm.create(shells_->shm, pixelWidth(), pixelHeight()))
        return nullptr;
    // A new buffer is black: only what the frame puts on it is stale.
    if (frame_)
        buffer->stale.push_back(RECT{0, 0, static_cast<std::int16_t>(pixelWidth()),
                                     static_cast<std::int16_t>(pixelHeight())});
    buffers_.push_back(std::move(buffer));
    return buffers_.back().get();
}

// The cover's pixels of area: the frame's where it lies, black elsewhere.
void Output::paint(Buffer& buffer, const RECT& area) const {
    // area must lie inside the buffer, as nothing here checks it; addStale() has clipped it to the
    // cover.
    std::uint32_t* pixels = buffer.shm.pixels();
    const int width = buffer.shm.width();
    const int left = frameLeft(), top = frameTop();
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
        const int fy = y - top;
        if (!frame_ || fy < 0 || fy >= frame_->height) {
            std::fill(row + area.left, row + area.right, 0u);
            continue;
        }
        const std::uint32_t* source =
            frame_->pixels.data() + static_cast<std::size_t>(fy) * frame_->width;
        for (int x = area.left; x < area.right; ++x) {
            const int fx = x - left;
            row[x] = fx >= 0 && fx < frame_->width ? source[fx] : 0u;
        }
    }
}

void Output::draw() {
    if (!pending_ || !configured_ || frameCallback_ || !surface_)
        return;
    Buffer* buffer = freeBuffer();
    if (!buffer)
        return;
    for (const RECT& r : buffer->stale)
        paint(*buffer, r);
    buffer->stale.clear();
    wl_surface_attach(surface_, buffer->shm.buffer(), 0, 0);
    for (const RECT& r : pendingDamage_)
        wl_surface_damage_buffer(surface_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    pendingDamage_.clear();
    // Asked for before the commit it belongs to. While it is set draw() returns early, and
    // pending_ carries later changes over to frameDone().
    frameCallback_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frameCallback_, &kFrameListener, this);
    wl_surface_commit(surface_);
    buffer->shm.attached();
    // Reached only after a commit: with no buffer to be had, pending_ stays set and the next
    // draw() tries again.
    pending_ = false;
}

void Output::frameDone() {
    frameCallback_ = nullptr;
    draw();
}

}  // namespace wayland
