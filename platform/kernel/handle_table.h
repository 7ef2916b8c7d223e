// Objects behind 16-bit handle numbers. Numbers are handed out in rotation,
// so a stale number names nothing for a long while instead of a newer object.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>

namespace kernel {

template <class T>
class HandleTable {
  public:
    explicit HandleTable(std::uint16_t highest = 0xFFFF) : highest_(highest) {}

    // 0 when every number is taken.
    std::uint16_t add(T object) {
        if (objects_.size() >= highest_) {
            return 0;
        }
        do {
            next_ = next_ >= highest_ ? 1 : next_ + 1;
        } while (objects_.count(next_) != 0);
        objects_.emplace(next_, std::move(object));
        return next_;
    }

    // Null for 0 and for a number that names nothing.
    T* find(std::uint16_t number) {
        auto found = objects_.find(number);
        return found == objects_.end() ? nullptr : &found->second;
    }

    bool remove(std::uint16_t number) { return objects_.erase(number) != 0; }

    int size() const { return static_cast<int>(objects_.size()); }

    void clear() {
        objects_.clear();
        next_ = 0;
    }

    template <class F>
    void forEach(F visit) {
        for (auto& [number, object] : objects_) {
            visit(object);
        }
    }

  private:
    std::unordered_map<std::uint16_t, T> objects_;
    std::uint16_t highest_;
    std::uint16_t next_ = 0;
};

}  // namespace kernel
