/*
 * Resolves a DOS path to a drive number and the host names below that drive's folder. parse cuts
 * the text without looking at the disk; resolveDosPath then walks the components, listing the
 * folder reached so far for each name it has to look up and replacing that name with the host's
 * own. hostPathOf joins the result to the drive's folder again, both for the final check and for
 * callers.
 */
#include "platform/kernel/dos_path.h"

#include <cctype>
#include <string_view>

#include "platform/kernel/dos_names.h"
#include "platform/kernel/drive_map.h"
#include "platform/kernel/host_folder.h"

namespace kernel {

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Without a leading separator the path starts at the current folder of its drive, even when a
// drive letter is given.
struct ParsedPath {
    int drive = 0;
    bool rooted = false;
    std::vector<std::string> components;  // as written, "." and ".." included
};

ParsedPath parse(std::string_view text) {
    ParsedPath parsed;
    if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]))) {
        // Drives count from 1, so "C:" gives 3. Removing the prefix leaves "pics" of "c:pics",
        // which is therefore not rooted.
        parsed.drive = std::toupper(static_cast<unsigned char>(text[0])) - 'A' + 1;
        text.remove_prefix(2);
    } else {
        parsed.drive = currentDrive();
    }
    parsed.rooted = !text.empty() && isSeparator(text[0]);
    std::string component;
    for (char c : text) {
        if (isSeparator(c)) {
            // Empty components are dropped, so doubled and trailing separators change nothing:
            // "C:\PICS\" reads as "C:\PICS".
            if (!component.empty()) {
                parsed.components.push_back(std::move(component));
            }
            component.clear();
        } else {
            component += c;
        }
    }
    if (!component.empty()) {
        parsed.components.push_back(std::move(component));
    }
    return parsed;
}

// A component names an entry by its short name; the host's own name, in any
// letter case, is taken too, so a hand-written long path still works.
const FolderEntry* findEntry(const std::vector<FolderEntry>& entries, const std::string& name) {
    // Short names are tried across the whole folder first, so one entry's host name cannot hide
    // another's short name. The pointer returned leads into entries and lasts no longer than they
    // do.
    const std::string wanted = upperAscii(name);
    for (const FolderEntry& entry : entries) {
        if (entry.shortName == wanted) {
            return &entry;
        }
    }
    for (const FolderEntry& entry : entries) {
        if (equalIgnoringAsciiCase(entry.hostName, name)) {
            return &entry;
        }
    }
    return nullptr;
}

// Takes host names, not the short names of a DOS path; with no components it gives the drive's own
// folder.
std::filesystem::path folderOf(const Drive& drive, const std::vector<std::string>& components) {
    std::filesystem::path folder = drive.host;
    for (const std::string& component : components) {
        folder /= component;
    }
    return folder;
}

}  // namespace

std::optional<ResolvedPath> resolveDosPath(LPCSTR path, LastComponent last) {
    if (path == nullptr || path[0] == 0) {
        return std::nullopt;
    }
    const ParsedPath parsed = parse(path);
    const Drive* drive = findDrive(parsed.drive);
    if (drive == nullptr) {
        return std::nullopt;
    }
    // The current folder is copied, so ".." below shortens this copy and not the drive's. A path
    // without components, such as "C:" or "\", keeps these values and names the starting folder.
    ResolvedPath resolved{parsed.drive, parsed.rooted ? std::vector<std::string>{} : drive->current,
                          true, true};
    for (std::size_t i = 0; i < parsed.components.size(); ++i) {
        const std::string& component = parsed.components[i];
        const bool isLast = i + 1 == parsed.components.size();
        // Tested before the dots are handled, so "A.BMP\.." fails as well.
        if (!resolved.isDirectory) {
            return std::nullopt;  // a file in the middle of the path
        }
        if (component == ".") {
            continue;
        }
        if (component == "..") {
            if (!resolved.components.empty()) {
                resolved.components.pop_back();
            }
            continue;
        }
        const FolderEntries entries = readFolder(folderOf(*drive, resolved.components));
        if (const FolderEntry* entry = findEntry(*entries, component)) {
            resolved.components.push_back(entry->hostName);
            // A new name is accepted in last place alone and goes to the host in lower case:
            // "NEW.BMP" becomes "new.bmp". Wildcards fail the 8.3 test.
            resolved.isDirectory = entry->isDirectory;
        } else if (isLast && last == LastComponent::MayBeNew && isValidShortName(component)) {
            resolved.components.push_back(lowerAscii(component));
            resolved.exists = false;
            resolved.isDirectory = false;
        } else {
            return std::nullopt;
        }
    }
    // A path of dots alone, or of no components, lists no folder in the loop, so its existence is
    // still unproven here. With the error code, a failed lookup counts as no directory instead of
    // throwing.
    if (resolved.exists && resolved.isDirectory) {
        std::error_code error;
        if (!std::filesystem::is_directory(hostPathOf(resolved), error)) {
            return std::nullopt;  // a current directory that has gone
        }
    }
    return resolved;
}

// An empty path means that the drive is not there.
std::filesystem::path hostPathOf(const ResolvedPath& resolved) {
    const Drive* drive = findDrive(resolved.drive);
    return drive != nullptr ? folderOf(*drive, resolved.components) : std::filesystem::path();
}

FolderAndName splitFolderAndName(const std::string& path) {
    std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) {
        // Without a separator the cut falls after the drive's colon: "C:*.BMP" gives "C:" and
        // "*.BMP".
        cut = path.size() >= 2 && path[1] == ':' ? 1 : std::string::npos;
    }
    if (cut == std::string::npos) {
        return {"", path};
    }
    // The separator stays with the folder, so "\A.BMP" gives "\", the root, and not an empty
    // folder part.
    return {path.substr(0, cut + 1), path.substr(cut + 1)};
}

}  // namespace kernel
