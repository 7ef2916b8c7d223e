// Any bytes as a headless script: it parses to steps or is refused in one
// line that names the file and the line; every step's input can be made.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "backends/headless/script.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz_input::check;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto steps = headless::parseScript(text, "fuzz.script", error);
    if (!steps) {
        check(error.rfind("vantelle: fuzz.script:", 0) == 0, "the error names the file and line");
        check(error.find('\n') == std::string::npos, "the error is one line");
        return 0;
    }
    for (const headless::ScriptStep& step : *steps) {
        check(step.line >= 1, "a step has its line");
        headless::inputEventsOf(step);
    }
    return 0;
}
