/*
 * Runs the real configuration dialog while queued steps play the user. Steps are queued before the
 * modal dialog opens, and each gets whichever window is active when its turn comes, so one run can
 * pass through message boxes and child dialogs. Clicks and keys go in through the platform, while
 * the reading helpers ask the controls by window messages and leave them unchanged. File helpers
 * work on the host folder behind drive C:, so a test can prepare files before a run and read them
 * after it.
 */
#include "tests/config/config_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "config/config_dialog.h"
#include "resources/dialog_templates.h"
#include "shell/app_globals.h"
#include "shell/help_key_filter.h"
#include "tests/support/saver_run.h"

namespace config_testing {

ConfigRun::ConfigRun() {
    testing_support::startConfiguration();
}

ConfigRun::~ConfigRun() {
    removeHelpKeyFilter();
}

void ConfigRun::writeFile(const std::string& onC, const std::string& text) const {
    platform.root().writeFile("c/" + onC, text);
}

std::string ConfigRun::readFile(const std::string& onC) const {
    // A missing file reads as empty text; use exists to tell it from an empty file.
    return exists(onC) ? platform.root().readFile("c/" + onC) : std::string();
}

bool ConfigRun::exists(const std::string& onC) const {
    return std::filesystem::exists(platform.root().drive('c') / onC);
}

void ConfigRun::writeSettings(const std::string& lines) const {
    writeFile("windows/vantelle.ini", "[ScreenSaver.Vantelle]\n" + lines);
}

void ConfigRun::writePictures(const std::string& folderOnC,
                              const std::vector<std::string>& names) const {
    std::filesystem::create_directories(platform.root().drive('c') / folderOnC);
    for (const std::string& name : names) {
        writeFile(folderOnC + "/" + name, "picture");
    }
}

int ConfigRun::run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        // The step is copied into the queued call, and the active window is looked up only when
        // that call runs, so a step can meet a box that the step before it opened.
        platform.whenIdle([step] { step(GetActiveWindow()); });
    }
    // Does not return until the dialog ends, so one of the steps has to close it.
    return DialogBox(app.appInstance, MAKEINTRESOURCE(dialogConfiguration), HWND(), ConfigDialog);
}

namespace {

POINT itemCentre(HWND dialog, int listId, int index) {
    const HWND list = GetDlgItem(dialog, listId);
    RECT item{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    // An item from 16 to 32 has its centre at 24. The rectangle is relative to the list, hence the
    // conversion to screen coordinates below; the row must be scrolled into view for a click to
    // reach it.
    POINT centre{static_cast<std::int16_t>((item.left + item.right) / 2),
                 static_cast<std::int16_t>((item.top + item.bottom) / 2)};
    ClientToScreen(list, &centre);
    return centre;
}

}  // namespace

void ConfigRun::clickItem(HWND dialog, int listId, int index) {
    const POINT at = itemCentre(dialog, listId, index);
    platform.click(at.x, at.y);
}

void ConfigRun::doubleClickItem(HWND dialog, int listId, int index) {
    const POINT at = itemCentre(dialog, listId, index);
    // Two clicks on the same spot with no wait between them make the double click.
    platform.click(at.x, at.y);
    platform.click(at.x, at.y);
}

void ConfigRun::clickControl(HWND dialog, int id) {
    platform.clickOn(GetDlgItem(dialog, id));
}

void ConfigRun::pressWith(int modifier, int virtualKey) {
    platform.keyDown(modifier);
    platform.pressKey(virtualKey);
    platform.keyUp(modifier);
}

namespace {

// A list box's or a drop-down list's entries, through its own messages.
std::vector<std::string> itemTexts(HWND control, UINT countMessage, UINT textMessage) {
    std::vector<std::string> items;
    // An error count is negative, so the loop is skipped and the list comes back empty.
    const LRESULT count = SendMessage(control, countMessage, 0, 0);
    for (int i = 0; i < count; ++i) {
        // The text messages take no buffer size, so entries must be at most 255 characters long.
        char text[256] = {};
        SendMessage(control, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

}  // namespace

std::string controlText(HWND dialog, int id) {
    return windowText(GetDlgItem(dialog, id));
}

std::vector<std::string> listItems(HWND dialog, int listId) {
    return itemTexts(GetDlgItem(dialog, listId), LB_GETCOUNT, LB_GETTEXT);
}

std::vector<int> selectedItems(HWND dialog, int listId) {
    std::vector<int> selected;
    const HWND list = GetDlgItem(dialog, listId);
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        // LB_GETSEL gives a negative value on error, which must not count as selected.
        if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) {
            selected.push_back(i);
        }
    }
    return selected;
}

std::string comboChoice(HWND dialog, int comboId) {
    const HWND combo = GetDlgItem(dialog, comboId);
    const LRESULT index = SendMessage(combo, CB_GETCURSEL, 0, 0);
    char text[256] = {};
    // With no entry selected the index is CB_ERR, which is -1, and the text stays empty.
    if (index >= 0) {
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(text));
    }
    return text;
}

std::vector<std::string> comboItems(HWND dialog, int comboId) {
    return itemTexts(GetDlgItem(dialog, comboId), CB_GETCOUNT, CB_GETLBTEXT);
}

bool enabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != 0;
}

bool checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

bool hasFocus(HWND dialog, int id) {
    return GetFocus() == GetDlgItem(dialog, id);
}

int indexOf(const std::vector<std::string>& items, const std::string& item) {
    const auto found = std::find(items.begin(), items.end(), item);
    // The expectation does not stop the test: for a missing item the size of items is returned,
    // which is no valid index.
    EXPECT_NE(found, items.end()) << item;
    return static_cast<int>(found - items.begin());
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The match is case-sensitive and starts at the first character: "Time" finds "Time=1" but
        // not "Full Time=1". A line shorter than the prefix does not match.
        if (line.compare(0, prefix.size(), prefix) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace config_testing
