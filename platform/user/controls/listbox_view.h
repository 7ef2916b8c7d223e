// The list box's view: its rows, its own vertical scroll bar, painting,
// mouse and keyboard, focus and notifications, over the data in
// ListBoxData.
#pragma once

#include "platform/user/controls/listbox_data.h"

namespace user {

// The control draws its scroll bar inside its client area: the frame
// around a child has no input of its own here, so the bar must be client.
struct ScrollBarLayout {
    bool shown = false;
    RECT bar{};
    RECT upArrow{};
    RECT downArrow{};
    RECT thumb{};
    int trackTop = 0;
    int trackBottom = 0;
};

// What the view keeps beside the data.
struct ListBoxView {
    enum class Drag { None, Items, Thumb, Repeat };
    bool scrollBar = false;  // the WS_VSCROLL it was created with
    bool integralHeight = true;
    bool notify = false;
    bool extended = false;
    bool focused = false;
    HFONT font;
    int itemHeight = 16;
    int anchor = -1;  // the fixed end of an extended range
    Drag drag = Drag::None;
    int thumbGrab = 0;   // pointer's distance below the thumb's top
    int repeatStep = 0;  // rows an arrow or page press scrolls each time
    POINT pointer{};     // where the held button last was
    bool changedByMouse = false;
    bool doubleClicked = false;
    HWND combo;  // set for a combo box's drop-down
};

ListBoxView* listBoxView(HWND window);

// Called by the class at WM_CREATE, before any other message.
void createListBoxView(HWND window, DWORD style);
void forgetListBoxView(HWND window);
void clearListBoxViews();

// Every message the data side does not answer.
LRESULT listBoxViewMessage(HWND window, ListBoxData& list, UINT message, WPARAM wParam,
                           LPARAM lParam);
// After the data changed the caret: scrolls it into sight and repaints.
LRESULT caretMoved(HWND window, ListBoxData& list, LRESULT result);

int listBoxItemHeight(HWND window);
// Full rows that fit in the client area (at least 1).
int listBoxVisibleRows(HWND window, const ListBoxData& list);
ScrollBarLayout listBoxScrollBar(HWND window, const ListBoxData& list);
// The item under a client point (rows beyond the last item give -1).
int listBoxItemAt(HWND window, const ListBoxData& list, POINT point);
RECT listBoxItemRect(HWND window, const ListBoxData& list, int index);
void paintListBox(HWND window, const ListBoxData& list, HDC dc);

// Scrolls so that the first visible item is top, held to the last page.
void scrollListBoxTo(HWND window, ListBoxData& list, int top);
// WM_MOUSEWHEEL: scrolls by rows, the selection as it was.
LRESULT listBoxWheel(HWND window, ListBoxData& list, WPARAM distance);
// WM_COMMAND to the parent with code, as the dialog manager expects.
void notifyListOwner(HWND window, UINT code);
LRESULT listBoxMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT listBoxKey(HWND window, WPARAM key);
// The item a movement key goes to from item from (-1: none yet, which
// starts at the top); -1 for other keys.
int listBoxKeyTarget(HWND window, const ListBoxData& list, int from, WPARAM key);
LRESULT listBoxCharacter(HWND window, char character);
// A held scroll bar arrow or page press repeats on the list's timer.
LRESULT listBoxTimer(HWND window, WPARAM id);

// A list box that is a combo box's drop-down: it takes no focus and no
// capture, follows the mouse with its selection and tells combo of a
// choice; combo handles the keys.
void makeComboDropDown(HWND list, HWND combo);

}  // namespace user
