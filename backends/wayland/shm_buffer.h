// One wl_buffer of XRGB pixels in shared memory, which the compositor holds
// from its commit until it releases it.
#pragma once

#include <wayland-client.h>

#include <cstdint>

namespace wayland {

class ShmBuffer {
  public:
    ShmBuffer() = default;
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    // Black pixels of that size; false when the memory cannot be had.
    bool create(wl_shm* shm, int width, int height);
    bool exists() const { return buffer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* pixels() { return pixels_; }
    wl_buffer* buffer() { return buffer_; }
    // Between the commit that attached it and the compositor's release.
    bool busy() const { return busy_; }
    void attached() { busy_ = true; }

  private:
    static void released(void* data, wl_buffer* buffer);

    wl_buffer* buffer_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    std::size_t bytes_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool busy_ = false;
};

}  // namespace wayland
