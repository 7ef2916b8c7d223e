// The configuration dialog run in the test's process on the headless
// platform, driven by keys and clicks as a user would, with the files it
// reads and writes on a temporary drive C:.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win.h"
#include "tests/support/headless_platform.h"
#include "tests/support/window_text.h"

namespace config_testing {

using Step = std::function<void(HWND active)>;

// The program as configuration mode has it when the dialog opens.
class ConfigRun {
  public:
    ConfigRun();
    ~ConfigRun();

    testing_support::HeadlessPlatform platform;

    // Host files below drive C: ("windows/vantelle.ini", "vantelle/a.bmp").
    void writeFile(const std::string& onC, const std::string& text = "") const;
    std::string readFile(const std::string& onC) const;
    bool exists(const std::string& onC) const;
    // vantelle.ini's settings section with these lines.
    void writeSettings(const std::string& lines) const;
    // Picture names only: the lists look at names, not at contents.
    void writePictures(const std::string& folderOnC, const std::vector<std::string>& names) const;

    // Opens the dialog and does each step when the program is next idle,
    // with the window active then; the dialog's result.
    int run(const std::vector<Step>& steps);

    // Input.
    void clickItem(HWND dialog, int listId, int index);
    void doubleClickItem(HWND dialog, int listId, int index);
    void clickControl(HWND dialog, int id);
    void type(const std::string& text) { platform.typeText(text); }
    void press(int virtualKey) { platform.pressKey(virtualKey); }
    void pressWith(int modifier, int virtualKey);
};

// What the controls show.
using testing_support::windowText;
std::string controlText(HWND dialog, int id);
std::vector<std::string> listItems(HWND dialog, int listId);
std::vector<int> selectedItems(HWND dialog, int listId);
// The selected entry's text of a drop-down list; empty for none.
std::string comboChoice(HWND dialog, int comboId);
std::vector<std::string> comboItems(HWND dialog, int comboId);
bool enabled(HWND dialog, int id);
bool checked(HWND dialog, int id);
bool hasFocus(HWND dialog, int id);

// Where item is in items (a failure when it is not).
int indexOf(const std::vector<std::string>& items, const std::string& item);

// The lines of a profile file's text that begin with prefix.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix);

}  // namespace config_testing
