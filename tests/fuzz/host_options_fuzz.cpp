// Any command line, as the input's zero-separated words: it parses or is
// refused in one line; what parses is within the options' own bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/host/host_options.h"
#include "backends/screen/monitor_layout.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz_input::check;
    fuzz_input::Reader input(data, size);
    std::vector<std::string> arguments{"vantelle"};
    while (!input.empty() && arguments.size() < 32)
        arguments.push_back(input.piece());
    const host::ParseResult result = host::parseHostOptions(arguments);
    if (!result.options) {
        check(!result.error.empty(), "a refusal says why");
        check(result.error.find('\n') == std::string::npos, "in one line");
        return 0;
    }
    const host::HostOptions& options = *result.options;
    check(options.screenWidth >= 0 && options.screenHeight >= 0, "a screen size is not negative");
    if (!options.monitors.empty() && options.screenWidth > 0)
        check(screen::withinScreen(options.monitors, options.screenWidth, options.screenHeight),
              "the monitors lie within the screen");
    return 0;
}
