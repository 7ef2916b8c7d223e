// One wl_output and the surface that covers it: a layer-shell overlay, a
// fullscreen toplevel, or a session-lock surface. The cover shows the
// layer's frame (on the layer's screen) or stays black, at the output's
// real resolution, and commits no faster than the compositor's frames.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/wayland/shells.h"
#include "backends/wayland/shm_buffer.h"
#include "platform/types.h"

struct zwlr_layer_surface_v1;
struct xdg_surface;
struct xdg_toplevel;
struct ext_session_lock_v1;
struct ext_session_lock_surface_v1;

namespace wayland {

// The layer's frame as present() last gave it, kept whole so that any
// buffer can be brought up to date from it.
struct Frame {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
};

class Output {
  public:
    Output(std::uint32_t globalName, wl_output* output);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    std::uint32_t globalName() const { return globalName_; }
    wl_output* output() const { return output_; }
    const std::string& name() const { return name_; }
    // The first wl_output.done: name, mode and scale are known.
    bool described() const { return described_; }
    int scale() const { return scale_; }
    // The output's pixels, as its mode gives them.
    int modeWidth() const { return modeWidth_; }
    int modeHeight() const { return modeHeight_; }

    // A cover over the output, on the overlay layer with the keyboard when
    // the compositor has a layer shell, else a fullscreen toplevel.
    void cover(const Shells& shells);
    // A session-lock surface in place of the cover.
    void coverLocked(const Shells& shells, ext_session_lock_v1* lock);
    // Back to no surface at all.
    void uncover();
    bool configured() const { return configured_; }
    wl_surface* surface() const { return surface_; }
    // Pixels of the cover, the buffer's size.
    int pixelWidth() const { return configuredWidth_ * scale_; }
    int pixelHeight() const { return configuredHeight_ * scale_; }

    // The cover shows this frame, centred (the layer's screen), or stays
    // black (null).
    void showFrame(const Frame* frame);
    // These rectangles of the frame changed; drawn at once, or when the
    // compositor has shown the last commit (its frame callback).
    void frameChanged(const std::vector<RECT>& changed);
    // A point of the cover, in pixels, on the frame.
    POINT toFrame(double x, double y) const;

    // The compositor closed the cover (a layer surface's closed event).
    bool closed() const { return closed_; }

    // Listeners' entry points.
    void described(bool done) { described_ = described_ || done; }
    void setMode(int width, int height) { modeWidth_ = width, modeHeight_ = height; }
    void setScale(int scale) { scale_ = scale > 0 ? scale : 1; }
    void setName(const char* name) { name_ = name ? name : ""; }
    void configure(int width, int height);
    // A toplevel's size arrives before the configure that applies it.
    void setPendingSize(int width, int height) { pendingWidth_ = width, pendingHeight_ = height; }
    void applyPendingSize() { configure(pendingWidth_, pendingHeight_); }
    void close() { closed_ = true; }
    void frameDone();

  private:
    struct Buffer {
        ShmBuffer shm;
        std::vector<RECT> stale;  // of the cover, what it has not drawn yet
    };
    void makeSurface(const Shells& shells);
    Buffer* freeBuffer();
    void paint(Buffer& buffer, const RECT& area) const;
    void addStale(const RECT& area);
    void draw();
    int frameLeft() const { return frame_ ? (pixelWidth() - frame_->width) / 2 : 0; }
    int frameTop() const { return frame_ ? (pixelHeight() - frame_->height) / 2 : 0; }

    std::uint32_t globalName_;
    wl_output* output_;
    std::string name_;
    bool described_ = false;
    int scale_ = 1;
    int modeWidth_ = 0;
    int modeHeight_ = 0;

    const Shells* shells_ = nullptr;
    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    ext_session_lock_surface_v1* lockSurface_ = nullptr;
    bool configured_ = false;
    bool closed_ = false;
    int configuredWidth_ = 0;
    int configuredHeight_ = 0;
    const Frame* frame_ = nullptr;
    wl_callback* frameCallback_ = nullptr;
    bool pending_ = false;             // something to commit
    std::vector<RECT> pendingDamage_;  // what changed since the last commit
    int pendingWidth_ = 0;
    int pendingHeight_ = 0;
    std::vector<std::unique_ptr<Buffer>> buffers_;
};

}  // namespace wayland
