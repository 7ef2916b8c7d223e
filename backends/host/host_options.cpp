#include "backends/host/host_options.h"

#include <cctype>
#include <cstdio>

namespace host {

namespace {

bool parseScreenSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%n", &w, &x, &h, &consumed) != 3 || x != 'x' ||
        consumed != static_cast<int>(text.size()) || w < 1 || h < 1 || w > 16384 || h > 16384) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

// sscanf alone would take a sign in a field ("T-1:05:09").
bool digitsOutsideTheSeparators(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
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
    if (text.size() != 19 || !digitsOutsideTheSeparators(text) ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &local.tm_year, &local.tm_mon,
                    &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec, &consumed) != 6) {
        return false;
    }
    return consumed == 19 && local.tm_year >= 1900 && local.tm_mon >= 1 && local.tm_mon <= 12 &&
           local.tm_mday >= 1 && local.tm_mday <= 31 && local.tm_hour <= 23 && local.tm_min <= 59 &&
           local.tm_sec <= 59;
}

// Decimal digits only, within 32 bits.
bool parseMilliseconds(const std::string& text, std::uint32_t& ms) {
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
    const std::string prefix = "--" + name + "=";
    if (argument.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    return argument.substr(prefix.size());
}

}  // namespace

ParseResult parseHostOptions(const std::vector<std::string>& arguments) {
    HostOptions options;
    std::size_t i = 0;
    for (; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a.compare(0, 2, "--") != 0) {
            break;
        }
        const auto bad = [&a](const char* why) {
            return ParseResult{std::nullopt, "vantelle: bad host option '" + a + "': " + why};
        };
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--window") {
            options.window = true;
        } else if (a == "--version") {
            options.version = true;
        } else if (auto v = valueOf(a, "screen")) {
            if (!parseScreenSize(*v, options.screenWidth, options.screenHeight)) {
                return bad("expected WxH");
            }
        } else if (auto v = valueOf(a, "root")) {
            if (v->empty())
                return bad("expected a folder");
            options.root = *v;
        } else if (auto v = valueOf(a, "script")) {
            if (v->empty())
                return bad("expected a file");
            options.script = *v;
        } else if (auto v = valueOf(a, "clock")) {
            if (std::tm local{}; !readClockText(*v, local))
                return bad("expected YYYY-MM-DDTHH:MM:SS");
            options.clock = *v;
        } else if (auto v = valueOf(a, "clock-ms")) {
            std::uint32_t ms = 0;
            if (!parseMilliseconds(*v, ms))
                return bad("expected milliseconds from 0 to 4294967295");
            options.clockMs = ms;
        } else if (auto v = valueOf(a, "sound-log")) {
            if (v->empty())
                return bad("expected a file");
            options.soundLog = *v;
        } else {
            return bad("unknown option");
        }
    }
    for (std::size_t first = i; i < arguments.size(); ++i) {
        if (i > first)
            options.programCommandLine += ' ';
        options.programCommandLine += arguments[i];
    }
    return ParseResult{options, ""};
}

std::time_t clockSeconds(const std::string& clock) {
    std::tm local{};
    readClockText(clock, local);
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace host
