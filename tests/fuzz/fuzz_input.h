// Slices a fuzz input into the pieces a target needs, so that one input
// steers several choices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz_input {

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
    // Up to the next zero byte or the end.
    std::string piece() {
        std::string out;
        while (!empty() && data_[at_] != 0)
            out.push_back(static_cast<char>(data_[at_++]));
        ++at_;
        return out;
    }
    std::string rest() {
        std::string out;
        while (!empty())
            out.push_back(static_cast<char>(data_[at_++]));
        return out;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Aborts, so that libFuzzer keeps the input, when a property fails.
[[noreturn]] void fail(const char* what);
inline void check(bool holds, const char* what) {
    if (!holds)
        fail(what);
}

}  // namespace fuzz_input
