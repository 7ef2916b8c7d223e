// The host command line: `vantelle [host options] [program command line]`.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct HostOptions {
    bool headless = false;
    bool window = false;
    bool version = false;
    int screenWidth = 0;  // 0: the backend's own choice
    int screenHeight = 0;
    std::string root;
    std::string script;
    std::string clock;                     // YYYY-MM-DDTHH:MM:SS, validated
    std::optional<std::uint32_t> clockMs;  // the millisecond clock at start
    std::string soundLog;
    std::string programCommandLine;  // the program's arguments joined with blanks
};

struct ParseResult {
    std::optional<HostOptions> options;
    std::string error;  // one line naming the bad option, when options is empty
};

ParseResult parseHostOptions(const std::vector<std::string>& arguments);

// The clock seconds of a clock text that parseHostOptions accepted, read as
// local time.
std::time_t clockSeconds(const std::string& clock);

}  // namespace host
