// A top-level window of the layer as a window of the Wayland desktop: a
// captioned one as an xdg_toplevel of its client area's size (decorated by
// the compositor where it offers xdg-decoration, floating as a window of
// fixed size, transient for its owner), other popups (a drop-down list) as
// xdg_popups placed where the layer has them over their parent.
#pragma once

#include <wayland-client.h>

#include <memory>
#include <vector>

#include "backends/wayland/shells.h"
#include "backends/wayland/shm_buffer.h"
#include "platform/backend.h"

struct xdg_surface;
struct xdg_toplevel;
struct xdg_popup;
struct zxdg_toplevel_decoration_v1;

namespace wayland {

class DesktopSurface {
  public:
    // parent: the window a popup opens over (or a dialog is modal over).
    DesktopSurface(const Shells& shells, const platform::DesktopWindow& window,
                   DesktopSurface* parent);
    ~DesktopSurface();
    DesktopSurface(const DesktopSurface&) = delete;
    DesktopSurface& operator=(const DesktopSurface&) = delete;

    // Whether the window must be made again for this description (its size,
    // kind or owner changed).
    bool fits(const platform::DesktopWindow& window) const;
    // The window's pixels as the layer drew them; shown at once, or at the
    // compositor's next frame.
    void update(const platform::DesktopWindow& window, const std::vector<RECT>& changed);

    wl_surface* surface() const { return surface_; }
    const RECT& place() const { return place_; }
    bool closeAsked() const { return closeAsked_; }
    void takeCloseRequest() { closeAsked_ = false; }

    // Listeners' entry points.
    void configured() {
        configured_ = true;
        draw();
    }
    void askClose() { closeAsked_ = true; }
    void frameDone() {
        frameCallback_ = nullptr;
        draw();
    }

  private:
    void draw();

    const Shells& shells_;
    wl_surface* surface_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    xdg_popup* popup_ = nullptr;
    zxdg_toplevel_decoration_v1* decoration_ = nullptr;
    wl_callback* frameCallback_ = nullptr;
    RECT place_{};
    bool captioned_ = false;
    std::uint16_t owner_ = 0;
    std::string title_;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
    bool configured_ = false;
    bool pending_ = false;
    bool closeAsked_ = false;
};

}  // namespace wayland
