/*
 * Turns the argument list into a HostOptions or a one-line error. The hosting options are taken
 * out first, wherever they stand; then the leading "--" options are read in order, and what
 * remains is joined into the program's command line. Values go through small parsers that must
 * consume the whole text, and the first bad one ends the parse. A clock value is checked here but
 * kept as text, which clockSeconds converts later.
 */
#include "backends/host/host_options.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "backends/headless/printable_text.h"
#include "backends/screen/logical_dpi.h"

namespace host {

namespace {

constexpr int largestScreenSide = 16384;

// A whole decimal number within 1..largestScreenSide; one that does not fit
// an int is refused, not wrapped.
bool parseScreenSide(std::string_view text, int& side) {
    int value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "640a". An overflowing number shows up in status.
    if (status != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > largestScreenSide) {
        return false;
    }
    side = value;
    return true;
}

bool parseScreenSize(const std::string& text, int& width, int& height) {
    // The split is at the first 'x', so "800x600x2" leaves "600x2" for the height, which is
    // refused.
    const std::size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !parseScreenSide(std::string_view(text).substr(0, x), w) ||
        !parseScreenSide(std::string_view(text).substr(x + 1), h)) {
        return false;
    }
    // Written only once both sides are good, so a refused size leaves the caller's values as they
    // were.
    width = w;
    height = h;
    return true;
}

// sscanf alone would take a sign in a field ("T-1:05:09").
bool digitsOutsideTheSeparators(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The places of the two dashes, the T and the two colons in a 19-character clock text.
        // Which character stands there is left to the sscanf format.
        const bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        if (!separator && std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            return false;
        }
    }
    return true;
}

// Reads "YYYY-MM-DDTHH:MM:SS" into local as written (the year and the month
// not yet offset as std::tm counts them); false when the text is not one.
bool readClockText(const std::string& text, std::tm& local) {
    int consumed = 0;
    // The length is tested first because the digit check relies on fixed positions. %n stores the
    // number of characters read and does not count towards the 6 conversions.
    if (text.size() != 19 || !digitsOutsideTheSeparators(text) ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &local.tm_year, &local.tm_mon,
                    &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec, &consumed) != 6) {
        return false;
    }
    // Hours, minutes and seconds need no lower bound, since signs were already refused.
    return consumed == 19 && local.tm_year >= 1900 && local.tm_mon >= 1 && local.tm_mon <= 12 &&
           local.tm_mday >= 1 && local.tm_mday <= 31 && local.tm_hour <= 23 && local.tm_min <= 59 &&
           local.tm_sec <= 59;
}

// Decimal digits only, within 32 bits.
bool parseMilliseconds(const std::string& text, std::uint32_t& ms) {
    // At most ten digits keeps the sum within 9999999999, so it cannot overflow 64 bits;
    // 4294967296 gets this far and is refused by the UINT32_MAX test.
    if (text.empty() || text.size() > 10) {
        return false;
    }
    unsigned long long value = 0;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > UINT32_MAX) {
        return false;
    }
    ms = static_cast<std::uint32_t>(value);
    return true;
}

// "--name=value" gives value for name, else nothing.
std::optional<std::string> valueOf(const std::string& argument, const std::string& name) {
    // The "=" belongs to the prefix, so looking for "clock" does not match "--clock-ms=5".
    // "--root=" yields an empty string, not nullopt, which lets callers refuse an empty value with
    // its own message.
    const std::string prefix = "--" + name + "=";
    if (argument.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    return argument.substr(prefix.size());
}

std::string badOption(const std::string& option, const char* why) {
    return "vantelle: bad host option '" + headless::printableText(option) + "': " + why;
}

constexpr char badWindowId[] = "expected a window id, decimal or 0x hexadecimal";

}  // namespace

// Scans the whole list, even past "--". The list is replaced only at the end, so on an error
// arguments is unchanged, though options may already hold earlier values. When a window id is
// given twice, the last one wins. The host's run also calls this to strip these options from the
// arguments it relays.
std::optional<std::string> takeHostingOptions(std::vector<std::string>& arguments,
                                              HostOptions& options) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--root-window" || a == "-root") {
            options.rootWindow = true;
            continue;
        }
        std::optional<std::string> id = valueOf(a, "window-id");
        if (!id && (a == "--window-id" || a == "-window-id")) {
            if (i + 1 == arguments.size())
                return badOption(a, badWindowId);
            // Steps over the id as well, so it does not end up in rest; the check above ensures
            // there is a next argument.
            id = arguments[++i];
        }
        if (!id) {
            rest.push_back(a);
            continue;
        }
        const auto parsed = parseWindowId(*id);
        // In the two-word form the message shows both words, as in "--window-id abc"; the "=" form
        // already contains the value.
        if (!parsed)
            return badOption(a == "--window-id" || a == "-window-id" ? a + " " + *id : a,
                             badWindowId);
        options.windowId = *parsed;
    }
    arguments = std::move(rest);
    return std::nullopt;
}

// Takes the list by value because takeHostingOptions rewrites it.
ParseResult parseHostOptions(std::vector<std::string> arguments) {
    HostOptions options;
    if (auto error = takeHostingOptions(arguments, options))
        return ParseResult{std::nullopt, *error};
    std::size_t i = 0;
    for (; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // "--" itself is dropped, and whatever follows goes to the program even if it starts with
        // two dashes.
        if (a == "--") {
            ++i;
            break;
        }
        // The first argument without two dashes starts the program's part, so "/s" and "-s" both
        // end the host options.
        if (a.compare(0, 2, "--") != 0) {
            break;
        }
        const auto bad = [&a](const char* why) {
            return ParseResult{std::nullopt, badOption(a, why)};
        };
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--window") {
            options.window = true;
        } else if (a == "--version") {
            options.version = true;
        } else if (a == "--help") {
            options.help = true;
        } else if (a == "--watch") {
            options.watch = true;
        } else if (auto size = valueOf(a, "screen")) {
            if (!parseScreenSize(*size, options.screenWidth, options.screenHeight)) {
                return bad("expected WxH");
            }
        } else if (auto folder = valueOf(a, "root")) {
            if (folder->empty())
                return bad("expected a folder");
            options.root = *folder;
        } else if (auto scriptFile = valueOf(a, "script")) {
            if (scriptFile->empty())
                return bad("expected a file");
            options.script = *scriptFile;
        } else if (auto clockText = valueOf(a, "clock")) {
            // The parsed fields are thrown away; this only proves that clockSeconds will be able
            // to read the text.
            if (std::tm local{}; !readClockText(*clockText, local))
                return bad("expected YYYY-MM-DDTHH:MM:SS");
            options.clock = *clockText;
        } else if (auto layout = valueOf(a, "monitors")) {
            auto monitors = screen::parseMonitors(*layout);
            if (!monitors)
                return bad("expected WxH+X+Y,...");
            options.monitors = std::move(*monitors);
        } else if (a == "--x11" || a == "--wayland") {
            (a == "--x11" ? options.x11 : options.wayland) = true;
            // Tested after either option is set, so the clash is found in whichever order they
            // come.
            if (options.x11 && options.wayland)
                return bad("not with both --x11 and --wayland");
        } else if (auto outputName = valueOf(a, "output")) {
            if (outputName->empty())
                return bad("expected an output's name");
            options.output = *outputName;
        } else if (auto msText = valueOf(a, "clock-ms")) {
            std::uint32_t ms = 0;
            if (!parseMilliseconds(*msText, ms))
                return bad("expected milliseconds from 0 to 4294967295");
            options.clockMs = ms;
        } else if (auto dpiText = valueOf(a, "dpi")) {
            std::uint32_t dpi = 0;
            // parseMilliseconds serves here as a plain decimal parser. The range test comes before
            // the cast, so the value surely fits an int.
            if (!parseMilliseconds(*dpiText, dpi) || dpi < screen::kMinimumDpi ||
                dpi > screen::kMaximumDpi)
                return bad("expected dots per inch from 48 to 480");
            options.dpi = static_cast<int>(dpi);
        } else if (auto logFile = valueOf(a, "sound-log")) {
            if (logFile->empty())
                return bad("expected a file");
            options.soundLog = *logFile;
        } else {
            return bad("unknown option");
        }
    }
    // Joins the remaining words with single blanks: "/c" and "1" become "/c 1". With nothing left
    // the command line stays empty.
    for (std::size_t first = i; i < arguments.size(); ++i) {
        if (i > first)
            options.programCommandLine += ' ';
        options.programCommandLine += arguments[i];
    }
    return ParseResult{options, ""};
}

// X ids are 29 bits; from_chars takes neither a sign nor blanks.
std::optional<unsigned long> parseWindowId(const std::string& text) {
    // from_chars does not accept a 0x prefix, so it is cut off first: "0x1A" is read as "1A" in
    // base 16, giving 26. A bare "0x" is too short to count as hexadecimal; it is read as decimal,
    // stops at the x and is refused.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string_view digits = std::string_view(text).substr(hex ? 2 : 0);
    unsigned long id = 0;
    const auto [end, status] =
        std::from_chars(digits.data(), digits.data() + digits.size(), id, hex ? 16 : 10);
    if (digits.empty() || status != std::errc() || end != digits.data() + digits.size() ||
        id == 0 || id > 0x1FFFFFFFUL) {
        return std::nullopt;
    }
    return id;
}

// The result of readClockText is not looked at, so the text must already have passed
// parseHostOptions.
std::time_t clockSeconds(const std::string& clock) {
    std::tm local{};
    readClockText(clock, local);
    // std::tm counts years from 1900 and months from 0: 2024-03 becomes 124 and 2.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // A negative value makes mktime work out for itself whether daylight saving time applies.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace host
