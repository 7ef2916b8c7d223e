/*
 * Lays out the program's dialogs as constant data. Each dialog is an array of controls plus a
 * template that points to the array and carries its length, caption, font and size. The arrays
 * stay private to this file, and other code reaches them through the exported templates. Positions
 * and sizes are in dialog units, so they scale with the dialog font. The order of the rows
 * matters, because it sets the order in which Tab visits the controls.
 */
#include "resources/dialog_templates.h"

#include <iterator>

namespace {

// Every dialog: a popup with caption, system menu and modal frame.
constexpr DWORD dialogStyle = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// CBS_DROPDOWNLIST allows choosing a row but not typing one, so a selection is always a row number
// of the list.
constexpr DWORD dropDownListStyle = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// LBS_NOTIFY makes the list report selection changes and double clicks to the dialog.
// LBS_NOINTEGRALHEIGHT keeps the exact height given in the template instead of cutting it to whole
// rows.
constexpr DWORD directoryListStyle =
    LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT | WS_TABSTOP;
// WS_GROUP starts a new group at each label, so the arrow keys do not carry on from the controls
// before it.
constexpr DWORD labelStyle = SS_LEFT | WS_GROUP;
constexpr DWORD passwordEditStyle = WS_BORDER | WS_TABSTOP | ES_PASSWORD;
// An automatic check box flips its own mark when clicked; the dialog only has to read or set the
// state.
constexpr DWORD checkBoxStyle = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD buttonStyle = BS_PUSHBUTTON | WS_TABSTOP;
// Shared by controls that are not looked up by id, such as captions, group boxes and frames. A
// control that code must address needs an id of its own.
constexpr std::int16_t none = -1;

constexpr LPCSTR sansSerif = "MS Sans Serif";

// The edit field is the first tab stop. The frame comes last and ends at 173 by 99, inside the 177
// by 102 dialog.
const DialogItemTemplate newCollectionItems[] = {
    {none, "static", "Name:", 26, 24, 23, 14, SS_LEFT},
    {1035, "edit", "", 51, 23, 109, 12, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP},
    {none, "static", "Location:", 16, 42, 33, 14, SS_LEFT},
    {1036, "static", "", 51, 42, 107, 14, SS_LEFT},
    {IDOK, "button", "OK", 30, 64, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, "button", "Cancel", 112, 64, 50, 14, buttonStyle},
    {none, "static", "", 3, 6, 170, 93, SS_BLACKFRAME},
};

// Each label must stay directly before its edit field: a static control cannot take the focus, so
// its mnemonic (Alt+O, Alt+N, Alt+R) passes to the next control that can. The rows are 18 units
// apart.
const DialogItemTemplate changePasswordItems[] = {
    {100, "static", "&Old Password:", 18, 13, 80, 14, labelStyle},
    {104, "edit", "", 98, 13, 80, 14, passwordEditStyle},
    {101, "static", "&New Password:", 18, 31, 80, 14, labelStyle},
    {105, "edit", "", 98, 31, 80, 14, passwordEditStyle},
    {102, "static", "&Retype New Password:", 18, 49, 80, 14, labelStyle},
    {106, "edit", "", 98, 49, 80, 14, passwordEditStyle},
    {IDOK, "button", "OK", 18, 69, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {109, "button", "&Help", 78, 69, 40, 14, buttonStyle},
    {IDCANCEL, "button", "Cancel", 138, 69, 40, 14, buttonStyle},
    {none, "static", "", 6, 5, 189, 90, SS_BLACKFRAME},
};

// The edit field is the only tab stop, so Tab does not reach the buttons. Enter still presses OK
// through BS_DEFPUSHBUTTON, and Escape maps to IDCANCEL.
const DialogItemTemplate passwordPromptItems[] = {
    {none, "static",
     "The screen saver you are using is password protected.  You must type in the screen saver "
     "password to turn off the screen saver.",
     46, 15, 140, 34, labelStyle},
    {103, "static", "Password:", 46, 57, 40, 14, labelStyle},
    {107, "edit", "", 86, 55, 80, 12, passwordEditStyle},
    {IDOK, "button", "OK", 47, 78, 40, 14, BS_DEFPUSHBUTTON},
    {IDCANCEL, "button", "Cancel", 127, 78, 40, 14, BS_PUSHBUTTON},
    {108, "static", "", 19, 15, 18, 20, SS_ICON},
    {none, "static", "", 5, 4, 193, 102, SS_BLACKFRAME},
};

// Id 108 is also the icon in the password prompt; ids need to be unique only within one dialog.
const DialogItemTemplate invalidPasswordItems[] = {
    {108, "static", "", 9, 13, 18, 20, SS_ICON},
    {none, "static", "Incorrect password;\n\nCheck your screen saver password and try again.", 46,
     13, 130, 40, labelStyle},
    {IDOK, "button", "OK", 76, 60, 40, 14, BS_DEFPUSHBUTTON},
    {none, "static", "", 4, 6, 179, 79, SS_BLACKFRAME},
};

// Three columns start at 12, 98 and 184, each 78 wide; the selection box spans the last two, as 98
// + 164 equals 184 + 78. A combo box's height includes its dropped list, so 60 is not the closed
// height. LBS_EXTENDEDSEL lets list 202 hold several selected rows, while list 211 holds one.
// WS_GROUP on OK ends the run of check boxes before it. Set Password starts disabled and stays so
// until code enables it.
const DialogItemTemplate configurationItems[] = {
    {none, "button", "Current Collection", 12, 10, 78, 26, BS_GROUPBOX},
    {1030, "combobox", "", 16, 20, 70, 60, dropDownListStyle},
    {none, "button", "Images Pause", 98, 10, 78, 26, BS_GROUPBOX},
    {203, "combobox", "", 102, 20, 70, 59, dropDownListStyle},
    {none, "button", "Transition Effect", 184, 10, 78, 26, BS_GROUPBOX},
    {213, "combobox", "", 188, 20, 70, 59, dropDownListStyle},
    {none, "button", "Collections Change", 12, 40, 78, 26, BS_GROUPBOX},
    {212, "combobox", "", 16, 50, 70, 60, dropDownListStyle},
    {none, "button", "Image Display", 98, 40, 78, 26, BS_GROUPBOX},
    {214, "combobox", "", 102, 50, 70, 30, dropDownListStyle},
    {none, "button", "Activation Delay", 184, 40, 78, 26, BS_GROUPBOX},
    {215, "combobox", "", 188, 50, 70, 60, dropDownListStyle},
    {none, "button", "Image &Location", 12, 72, 78, 65, BS_GROUPBOX},
    {210, "static", "", 16, 80, 63, 8, labelStyle},
    {211, "listbox", "", 16, 90, 70, 41, directoryListStyle},
    {none, "button", "Wallpaper / Image Selection", 98, 72, 164, 65, BS_GROUPBOX},
    {202, "listbox", "", 102, 83, 70, 48, directoryListStyle | LBS_EXTENDEDSEL},
    {none, "button", "Display Options", 12, 143, 78, 62, BS_GROUPBOX},
    {1029, "button", "&Audio", 16, 153, 44, 10, checkBoxStyle},
    {1028, "button", "&Border", 16, 163, 39, 10, checkBoxStyle},
    {208, "button", "&Full Screen", 16, 173, 52, 10, checkBoxStyle},
    {204, "button", "&Calendar", 16, 183, 44, 10, checkBoxStyle},
    {1031, "button", "&Time", 16, 193, 70, 10, checkBoxStyle},
    {IDOK, "button", "OK", 102, 148, 68, 13, buttonStyle | WS_GROUP},
    {IDCANCEL, "button", "Cancel", 190, 148, 68, 12, buttonStyle},
    {1027, "button", "&Name Collection...", 102, 170, 68, 12, buttonStyle},
    {1024, "button", "Apply &Wallpaper", 190, 170, 68, 12, buttonStyle},
    {201, "button", "&Help", 102, 192, 68, 12, buttonStyle},
    {207, "button", "Credits...", 190, 192, 68, 12, buttonStyle},
    {none, "button", "Password Options", 12, 208, 162, 26, BS_GROUPBOX},
    {205, "button", "&Password Protected", 16, 218, 76, 10, checkBoxStyle},
    {206, "button", "&Set Password...", 102, 217, 68, 12, buttonStyle | WS_DISABLED},
    {1033, "button", "&Demonstration", 190, 217, 68, 12, buttonStyle},
    {209, "static", "", 194, 81, 60, 51, SS_WHITERECT},
    {none, "static", "", 4, 5, 266, 239, SS_BLACKFRAME},
};

// OK comes first and is the only tab stop. VANTELLE_VERSION must be a string literal, since it is
// joined to its neighbours at compile time. The two inner frames surround the two texts: the first
// text runs from 19 to 52 inside a frame from 14 to 57.
const DialogItemTemplate creditsItems[] = {
    {IDOK, "button", "OK", 78, 111, 46, 13, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {none, "static",
     "Vantelle Screen Saver\nVersion " VANTELLE_VERSION
     "\nA slideshow of your own pictures\nby the Vantelle authors",
     28, 19, 145, 33, SS_CENTER},
    {none, "static",
     "JPEG and PIC pictures are decoded\nwith libjpeg-turbo, based in part on\nthe work of the "
     "Independent JPEG Group",
     28, 72, 145, 26, SS_CENTER},
    {none, "static", "", 5, 5, 190, 127, SS_BLACKFRAME},
    {none, "static", "", 14, 67, 172, 35, SS_BLACKFRAME},
    {none, "static", "", 14, 14, 172, 43, SS_BLACKFRAME},
};

// The length is deduced from the array type, so a template's count follows its rows when one is
// added or removed. A plain pointer does not compile here.
template <std::size_t count>
constexpr std::int16_t countOf(const DialogItemTemplate (&)[count]) {
    return static_cast<std::int16_t>(count);
}

}  // namespace

// The values after the style are x, y, width and height, then caption, point size, typeface, the
// rows and their number, here 7.
const DialogTemplate newCollectionTemplate = {dialogStyle,
                                              0,
                                              0,
                                              177,
                                              102,
                                              "New Collection",
                                              8,
                                              sansSerif,
                                              newCollectionItems,
                                              countOf(newCollectionItems)};

// The outer frame ends at 195 by 95, which leaves a margin inside 202 by 101. Enlarging the dialog
// means enlarging that last row too.
const DialogTemplate changePasswordTemplate = {dialogStyle,
                                               8,
                                               16,
                                               202,
                                               101,
                                               "Change Password",
                                               8,
                                               sansSerif,
                                               changePasswordItems,
                                               countOf(changePasswordItems)};

// Opens away from the corner, at 250 by 175, where the other templates use 0 by 0 or 8 by 16.
const DialogTemplate passwordPromptTemplate = {dialogStyle,
                                               250,
                                               175,
                                               202,
                                               110,
                                               "Vantelle",
                                               8,
                                               sansSerif,
                                               passwordPromptItems,
                                               countOf(passwordPromptItems)};

const DialogTemplate invalidPasswordTemplate = {dialogStyle,
                                                8,
                                                16,
                                                189,
                                                91,
                                                "Vantelle",
                                                8,
                                                sansSerif,
                                                invalidPasswordItems,
                                                countOf(invalidPasswordItems)};

// The one template that adds WS_VISIBLE to the common style. Its frame ends at 270 by 244, inside
// 274 by 248.
const DialogTemplate configurationTemplate = {dialogStyle | WS_VISIBLE,
                                              0,
                                              0,
                                              274,
                                              248,
                                              "Vantelle Configuration",
                                              8,
                                              sansSerif,
                                              configurationItems,
                                              countOf(configurationItems)};

// Uses a serif typeface in place of the shared sansSerif; the size is 8 points here too.
const DialogTemplate creditsTemplate = {
    dialogStyle, 8, 16, 199, 136, "Credits", 8, "MS Serif", creditsItems, countOf(creditsItems)};
