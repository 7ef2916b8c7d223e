/*
 * Makes a wl_buffer over an anonymous memory file that this process and the compositor share.
 * Users write through pixels(), commit, and call attached(); the release event then clears the
 * busy flag through a pointer given at creation, so the object must stay at its address.
 */
#include "backends/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

namespace wayland {

namespace {

const wl_buffer_listener kBufferListener = {
    .release = [](void* data, wl_buffer*) { static_cast<bool*>(data)[0] = false; },
};

}  // namespace

ShmBuffer::~ShmBuffer() {
    if (buffer_)
        wl_buffer_destroy(buffer_);
    if (pixels_)
        ::munmap(pixels_, bytes_);
}

bool ShmBuffer::create(wl_shm* shm, int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes = stride * static_cast<std::size_t>(height);
    const int fd = ::memfd_create("vantelle-frame", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    void* memory = MAP_FAILED;
    // ftruncate gives the empty file its size and fills it with zeros, which are black pixels.
    if (::ftruncate(fd, static_cast<off_t>(bytes)) == 0)
        memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
    buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, static_cast<std::int32_t>(stride),
                                        WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive and the mapping outlives the descriptor, so both
    // can go here.
    wl_shm_pool_destroy(pool);
    ::close(fd);
    pixels_ = static_cast<std::uint32_t*>(memory);
    bytes_ = bytes;
    width_ = width;
    height_ = height;
    wl_buffer_add_listener(buffer_, &kBufferListener, &busy_);
    return true;
}

}  // namespace wayland
