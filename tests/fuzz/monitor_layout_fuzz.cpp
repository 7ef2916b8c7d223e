// Any text as a --monitors value: what parses has monitors of a size, and
// written out the same way it parses to the same monitors.
#include <cstddef>
#include <cstdint>
#include <string>

#include "backends/screen/monitor_layout.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz_input::check;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto monitors = screen::parseMonitors(text);
    if (!monitors)
        return 0;
    std::string written;
    for (const screen::Monitor& m : *monitors) {
        check(m.width > 0 && m.height > 0, "a monitor has a size");
        check(m.x >= 0 && m.y >= 0, "a monitor lies on the screen");
        if (!written.empty())
            written += ',';
        written += std::to_string(m.width) + "x" + std::to_string(m.height) + "+" +
                   std::to_string(m.x) + "+" + std::to_string(m.y);
    }
    const auto again = screen::parseMonitors(written);
    check(again && again->size() == monitors->size(), "the written layout parses");
    for (std::size_t i = 0; i < monitors->size(); ++i) {
        const screen::Monitor &a = (*monitors)[i], &b = (*again)[i];
        check(a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height,
              "to the same monitors");
    }
    return 0;
}
