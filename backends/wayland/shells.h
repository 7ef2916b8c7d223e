// The compositor's globals that surfaces are made with.
#pragma once

#include <wayland-client.h>

struct zwlr_layer_shell_v1;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;

namespace wayland {

struct Shells {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;  // none: covers are fullscreen toplevels
    xdg_wm_base* wmBase = nullptr;
    zxdg_decoration_manager_v1* decorations = nullptr;  // none: windows go undecorated
};

}  // namespace wayland
