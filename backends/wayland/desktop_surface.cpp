/*
 * Shows one window of the layer as a Wayland toplevel or popup, drawn through shared-memory
 * buffers. The constructor creates the role objects and commits without a buffer; the compositor's
 * configure event then opens the way for drawing. update() copies changed pixels into a kept
 * image, and draw() commits that image at once or when a configure or frame event calls it again.
 * So several updates between two frames end in one commit.
 */
#include "backends/wayland/desktop_surface.h"

#include <algorithm>

#include "xdg-decoration-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace wayland {

namespace {

int widthOf(const RECT& r) {
    return std::max(1, r.right - r.left);
}

int heightOf(const RECT& r) {
    return std::max(1, r.bottom - r.top);
}

const xdg_surface_listener kXdgSurfaceListener = {
    .configure =
        [](void* data, xdg_surface* surface, std::uint32_t serial) {
            // The serial must be acknowledged before the commit that answers it, and configured()
            // may commit at once, so the order matters.
            xdg_surface_ack_configure(surface, serial);
            static_cast<DesktopSurface*>(data)->configured();
        },
};

// The compositor's size is not taken: a dialog keeps the size its
// template gives it.
const xdg_toplevel_listener kToplevelListener = {
    .configure = [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
    .close = [](void* data, xdg_toplevel*) { static_cast<DesktopSurface*>(data)->askClose(); },
    .configure_bounds = [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

const xdg_popup_listener kPopupListener = {
    .configure = [](void*, xdg_popup*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {},
    .popup_done = [](void*, xdg_popup*) {},
    .repositioned = [](void*, xdg_popup*, std::uint32_t) {},
};

const wl_callback_listener kFrameListener = {
    .done =
        [](void* data, wl_callback* callback, std::uint32_t) {
            // The callback fires once; frameDone() then clears the pointer, so the destructor does
            // not destroy it a second time.
            wl_callback_destroy(callback);
            static_cast<DesktopSurface*>(data)->frameDone();
        },
};

}  // namespace

DesktopSurface::DesktopSurface(const Shells& shells, const platform::DesktopWindow& window,
                               DesktopSurface* parent)
    : shells_(shells),
      place_(window.client),
      captioned_(window.captioned),
      owner_(window.owner),
      title_(window.title) {
    const int width = widthOf(place_), height = heightOf(place_);
    surface_ = wl_compositor_create_surface(shells.compositor);
    xdgSurface_ = xdg_wm_base_get_xdg_surface(shells.wmBase, surface_);
    xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
    // Only an uncaptioned window with a parent can be a popup; without a parent it becomes a
    // toplevel too.
    if (!captioned_ && parent && parent->xdgSurface_) {
        xdg_positioner* positioner = xdg_wm_base_create_positioner(shells.wmBase);
        xdg_positioner_set_size(positioner, width, height);
        // The anchor is a 1x1 rectangle in the parent's coordinates: a parent at left 100 and a
        // list at 130 give x 30. The top-left anchor with bottom-right gravity puts the popup's
        // upper left corner there.
        xdg_positioner_set_anchor_rect(positioner, place_.left - parent->place_.left,
                                       place_.top - parent->place_.top, 1, 1);
        xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
        xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
        popup_ = xdg_surface_get_popup(xdgSurface_, parent->xdgSurface_, positioner);
        xdg_popup_add_listener(popup_, &kPopupListener, this);
        xdg_positioner_destroy(positioner);
    } else {
        toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
        xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
        xdg_toplevel_set_title(toplevel_, title_.c_str());
        xdg_toplevel_set_app_id(toplevel_, "vantelle");
        // A window of one size floats on tiling compositors, as a dialog.
        xdg_toplevel_set_min_size(toplevel_, width, height);
        xdg_toplevel_set_max_size(toplevel_, width, height);
        if (parent && parent->toplevel_)
            xdg_toplevel_set_parent(toplevel_, parent->toplevel_);
        if (shells.decorations) {
            decoration_ =
                zxdg_decoration_manager_v1_get_toplevel_decoration(shells.decorations, toplevel_);
            zxdg_toplevel_decoration_v1_set_mode(decoration_,
                                                 ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
        }
    }
    pixels_.assign(static_cast<std::size_t>(width) * height, 0u);
    // This first commit carries no buffer: xdg-shell demands an initial commit and a configure
    // before pixels may be attached.
    wl_surface_commit(surface_);
}

// The order follows xdg-shell: the decoration before its toplevel, the role objects before their
// xdg_surface, and that before the wl_surface.
DesktopSurface::~DesktopSurface() {
    if (frameCallback_)
        wl_callback_destroy(frameCallback_);
    if (decoration_)
        zxdg_toplevel_decoration_v1_destroy(decoration_);
    if (popup_)
        xdg_popup_destroy(popup_);
    if (toplevel_)
        xdg_toplevel_destroy(toplevel_);
    xdg_surface_destroy(xdgSurface_);
    wl_surface_destroy(surface_);
}

bool DesktopSurface::fits(const platform::DesktopWindow& window) const {
    // True means the existing surface can stay. A new position or title does not call for another
    // one.
    return widthOf(window.client) == widthOf(place_) &&
           heightOf(window.client) == heightOf(place_) && window.captioned == captioned_ &&
           window.owner == owner_;
}

void DesktopSurface::update(const platform::DesktopWindow& window,
                            const std::vector<RECT>& changed) {
    const int width = widthOf(place_), height = heightOf(place_);
    for (const RECT& r : changed) {
        // Clamped on both sides: with width 200, a rectangle from -5 to 250 copies columns 0 up to
        // 200. The source advances by stride, the kept image by width.
        const int left = std::clamp<int>(r.left, 0, width),
                  right = std::clamp<int>(r.right, 0, width);
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, height); ++y) {
            const std::uint32_t* row = window.pixels + static_cast<std::size_t>(y) * window.stride;
            std::copy(row + left, row + right,
                      pixels_.data() + static_cast<std::size_t>(y) * width + left);
        }
    }
    // The size is the same as before, since presentWindow() remakes a window that no longer fits;
    // pixels_ and the buffers rely on it.
    place_ = window.client;
    if (toplevel_ && window.title != title_) {
        title_ = window.title;
        xdg_toplevel_set_title(toplevel_, title_.c_str());
    }
    pending_ = true;
    draw();
}

// Dialogs are small: each commit puts the whole window in a free buffer.
void DesktopSurface::draw() {
    // Drawing needs something new to show, a first configure, and no frame callback outstanding.
    // pending_ stays set on an early return, so configured() or frameDone() draws later.
    if (!pending_ || !configured_ || frameCallback_)
        return;
    const int width = widthOf(place_), height = heightOf(place_);
    ShmBuffer* free = nullptr;
    for (auto& b : buffers_) {
        // A buffer the compositor still holds must not be written, so a new one is added when all
        // are busy.
        if (!b->busy())
            free = b.get();
    }
    if (!free) {
        auto buffer = std::make_unique<ShmBuffer>();
        if (!buffer->create(shells_.shm, width, height))
            return;
        buffers_.push_back(std::move(buffer));
        free = buffers_.back().get();
    }
    std::copy(pixels_.begin(), pixels_.end(), free->pixels());
    wl_surface_attach(surface_, free->buffer(), 0, 0);
    wl_surface_damage_buffer(surface_, 0, 0, width, height);
    // Requested before the commit, because a frame callback belongs to the surface's next commit.
    frameCallback_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frameCallback_, &kFrameListener, this);
    wl_surface_commit(surface_);
    free->attached();
    pending_ = false;
}

}  // namespace wayland
