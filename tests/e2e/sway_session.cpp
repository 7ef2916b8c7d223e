/*
 * Runs a private headless sway as the user nobody, for tests that need a real Wayland compositor.
 * The constructor builds a temporary folder, starts sway in it and polls until the sockets exist
 * and the IPC one answers; socket_ stays empty if any of this fails. The other methods run command
 * line tools against that instance through environment(), so they depend on the socket names found
 * there. The destructor ends sway and then removes the folder.
 */
#include "tests/e2e/sway_session.h"

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace e2e {

namespace {

namespace fs = std::filesystem;

// Ctrl+B stands for any key binding of the user's: it leaves a file in
// the shared folder.
std::string config(const std::string& shared) {
    return "xwayland disable\n"
           "output HEADLESS-1 resolution 800x600\n"
           "default_border none\n"
           "bindsym Ctrl+b exec touch " +
           shared + "/bound\n";
}

}  // namespace

bool SwaySession::toolsInstalled() {
    for (const char* tool : {"sway", "swaymsg", "grim", "wtype", "setpriv"}) {
        if (!installed(tool))
            return false;
    }
    return true;
}

SwaySession::SwaySession() {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/vantelle-sway-XXXXXX";
    if (!::mkdtemp(pattern))
        return;
    folder_ = pattern;
    runtime_ = folder_ + "/run";
    shared_ = folder_ + "/shared";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return;
    // mkdtemp gives the folder mode 0700; without this nobody could not pass through it to the
    // config and the sockets.
    fs::permissions(folder_, fs::perms(0755));
    fs::create_directory(runtime_);
    fs::create_directory(shared_);
    fs::permissions(runtime_, fs::perms(0700));
    // Open to all because the key binding's touch runs as nobody, who does not own this folder.
    fs::permissions(shared_, fs::perms(0777));
    if (::chown(runtime_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
        return;
    // The temporary stream closes at the end of the statement, so the config is complete before
    // sway reads it.
    std::ofstream(folder_ + "/config") << config(shared_);
    // With exec the shell and setpriv are replaced in turn, so the Process is sway itself. The
    // shell opens the log before the user changes, as nobody may not create files in folder_.
    sway_ = std::make_unique<Process>(
        std::vector<std::string>{"sh", "-c",
                                 "exec setpriv --reuid=nobody --regid=nogroup --clear-groups "
                                 "sway -c \"$0\" >\"$1\" 2>&1",
                                 folder_ + "/config", folder_ + "/sway.log"},
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_, "HOME=" + shared_,
                                 "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                                 "WLR_RENDERER=pixman", "WAYLAND_DISPLAY", "DISPLAY", "SWAYSOCK"});
    // Its sockets, once it has made them and answers on the IPC one.
    for (int attempt = 0; attempt < 400 && socket_.empty(); ++attempt) {
        // Up to 400 rounds of 25 ms, so at least 10 seconds before giving up.
        pause(25);
        std::string wayland, ipc;
        for (const auto& entry : fs::directory_iterator(runtime_)) {
            const std::string name = entry.path().filename().string();
            // A lock file such as wayland-1.lock lies beside the socket and must not be taken for
            // it.
            if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos)
                wayland = name;
            else if (name.rfind("sway-ipc.", 0) == 0)
                ipc = entry.path().string();
        }
        if (wayland.empty() || ipc.empty())
            continue;
        // Both are set before the call because swaymsg reads them through environment(); if sway
        // does not answer yet, clearing socket_ keeps the loop going.
        ipc_ = ipc;
        socket_ = wayland;
        if (swaymsg({"-t", "get_outputs"}) != 0)
            socket_.clear();
    }
}

SwaySession::~SwaySession() {
    // Sway goes first, since its log and sockets are in the folder.
    sway_.reset();
    if (!folder_.empty()) {
        // With an error code remove_all reports a failure without throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
}

std::vector<std::string> SwaySession::environment() const {
    return {"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=" + socket_, "SWAYSOCK=" + ipc_,
            "DISPLAY"};
}

int SwaySession::swaymsg(const std::vector<std::string>& arguments) const {
    // The last word becomes $0, so that the arguments begin at $1 and "$@" holds them all.
    std::vector<std::string> argv = {"sh", "-c", "swaymsg \"$@\" >/dev/null", "swaymsg"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProgram(argv, environment(), "", 10000).exitCode;
}

std::string SwaySession::tree() const {
    const std::string file = folder_ + "/tree.json";
    // The shell empties the file before swaymsg runs, so a failed call cannot return an earlier
    // tree.
    runProgram({"sh", "-c", "swaymsg -t get_tree >\"$0\"", file}, environment(), "", 10000);
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string SwaySession::createOutput() {
    if (swaymsg({"create_output"}) != 0)
        return "";
    // Counted only after success, to stay in step with sway's own numbering: from 1 the next is
    // HEADLESS-2.
    return "HEADLESS-" + std::to_string(++outputs_);
}

int SwaySession::wtype(const std::vector<std::string>& arguments) const {
    // wtype sleeps 200 ms before it handles the given arguments.
    std::vector<std::string> argv = {"wtype", "-s", "200"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProgram(argv, environment(), "", 10000).exitCode;
}

bool SwaySession::capture(const std::string& output, headless::Screenshot& shot) const {
    const std::string file = folder_ + "/capture.png";
    std::string error;
    // The file is reused, so it is read only if grim succeeded; otherwise an older picture could
    // pass for this one.
    return runProgram({"grim", "-o", output, file}, environment(), "", 10000).exitCode == 0 &&
           headless::readScreenshot(file, shot, error);
}

}  // namespace e2e
