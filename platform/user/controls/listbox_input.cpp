// The list box's mouse and keyboard: single and extended selection, the
// scroll bar, and the notifications they cause.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/user/controls/combobox_class.h"
#include "platform/user/controls/listbox_class.h"
#include "platform/user/controls/listbox_view.h"

namespace user {

namespace {

// One id for starting, stopping and recognising the scroll bar's repeat timer.
constexpr UINT repeatTimer = 0x7F01;
// The first repeat waits 400 ms, so a short click scrolls one step; after that listBoxTimer rearms
// at 50 ms, about 20 steps a second.
constexpr UINT firstRepeatMs = 400;
constexpr UINT nextRepeatMs = 50;

// A copy of the flags alone, taken by moveTo before and after a move to tell whether anything
// changed.
std::vector<bool> selectionOf(const ListBoxData& list) {
    std::vector<bool> selection;
    selection.reserve(list.items().size());
    for (const ListBoxItem& item : list.items()) {
        selection.push_back(item.selected);
    }
    return selection;
}

// In a multiple-selection list everything is deselected first and the caret set explicitly, as
// setSelected does not move it. setCurrentSelection does all of this for a single-selection list.
void selectOnly(ListBoxData& list, int index) {
    if (list.multipleSelection()) {
        list.setSelected(false, -1);
        list.setSelected(true, index);
        list.setCaret(index);
    } else {
        list.setCurrentSelection(index);
    }
}

// The items from the anchor to index become the selection, or are added to
// it when keep is set.
void selectRangeTo(ListBoxData& list, const ListBoxView& view, int index, bool keep) {
    // An anchor that was never set, or that lies past the end after removals, gives way to index,
    // so the range is that one item.
    const int anchor = view.anchor >= 0 && view.anchor < list.count() ? view.anchor : index;
    if (!keep) {
        // Dropping the old selection lets a range shrink: with anchor 2, going to 5 selects 2 to
        // 5, and coming back to 3 leaves 2 and 3.
        list.setSelected(false, -1);
    }
    for (int item = std::min(anchor, index); item <= std::max(anchor, index); ++item) {
        list.setSelected(true, item);
    }
    list.setCaret(index);
}

// What a move does to the selection of an extended list. In a list with plain multiple selection
// Toggle flips the item and the other values just move the caret; a single-selection list ignores
// the value.
enum class Extend { None, Range, CaretOnly, Toggle, AddRange };

// Moves the caret to index with the selection rule of the list and the
// keys held; whether the selection changed.
bool moveTo(HWND window, ListBoxData& list, ListBoxView& view, int index, Extend extend) {
    // Also covers an empty list, where callers can arrive with -1.
    if (index < 0 || index >= list.count()) {
        return false;
    }
    const std::vector<bool> before = selectionOf(list);
    if (!list.multipleSelection()) {
        list.setCurrentSelection(index);
    } else if (!view.extended) {
        if (extend == Extend::Toggle) {
            list.setSelected(list.isSelected(index) == 0, index);
        }
        list.setCaret(index);
    } else {
        switch (extend) {
            case Extend::None:
                selectOnly(list, index);
                view.anchor = index;
                break;
            case Extend::Range:
            case Extend::AddRange:
                // The anchor is left where it is, so successive range moves pivot on the same
                // item. None and Toggle set a new one.
                selectRangeTo(list, view, index, extend == Extend::AddRange);
                break;
            case Extend::CaretOnly:
                list.setCaret(index);
                break;
            case Extend::Toggle:
                list.setSelected(list.isSelected(index) == 0, index);
                list.setCaret(index);
                view.anchor = index;
                break;
        }
    }
    // Called for its scrolling and repainting; the 0 is a result nobody reads.
    caretMoved(window, list, 0);
    return selectionOf(list) != before;
}

// Looks the view up by window instead of taking a reference, and stays silent if it is gone. The
// list of a combo box sends no LBN_SELCHANGE from here; a choice in it is reported through
// comboDropDownChose.
void notifySelectionChange(HWND window, bool changed) {
    const ListBoxView* view = listBoxView(window);
    if (changed && view != nullptr && view->notify && !view->combo) {
        notifyListOwner(window, LBN_SELCHANGE);
    }
}

// The words are read as signed because a captured mouse can be above or left of the window: 0xFFFB
// means -5.
POINT pointFrom(LPARAM lParam) {
    return POINT{static_cast<std::int16_t>(LOWORD(lParam)),
                 static_cast<std::int16_t>(HIWORD(lParam))};
}

// The row a drag has reached, scrolling one row per call when the pointer is above or below the
// rows. The list must not be empty.
int clampedRowAt(HWND window, ListBoxData& list, POINT point) {
    const int rows = listBoxVisibleRows(window, list);
    // Integer division rounds toward zero, so -5 / 16 would give row 0; points above the window
    // need their own case.
    const int row = point.y < 0 ? -1 : point.y / listBoxItemHeight(window);
    if (row < 0) {
        scrollListBoxTo(window, list, list.topIndex() - 1);
        return list.topIndex();
    }
    if (row >= rows) {
        scrollListBoxTo(window, list, list.topIndex() + 1);
        // Read after the scroll, so it names the new bottom row. With 20 items, 5 rows and top 3,
        // the top becomes 4 and the result is 8.
        return std::min(list.count() - 1, list.topIndex() + rows - 1);
    }
    return std::min(list.count() - 1, list.topIndex() + row);
}

Extend extendFromMouse(WPARAM keys) {
    const bool shift = (keys & MK_SHIFT) != 0;
    const bool control = (keys & MK_CONTROL) != 0;
    if (shift) {
        return control ? Extend::AddRange : Extend::Range;
    }
    return control ? Extend::Toggle : Extend::None;
}

// The rows a press on the bar at point scrolls: a row for an arrow, a page
// beside the thumb, none on the thumb.
int scrollStepAt(HWND window, const ListBoxData& list, const ScrollBarLayout& bar, POINT point) {
    // A page is one row less than fits, so one row of the old page stays in view; in a one-row
    // window it is still 1.
    const int page = std::max(1, listBoxVisibleRows(window, list) - 1);
    // The arrows are tested first, since a point on them also lies above or below the thumb and
    // would count as a page.
    if (PtInRect(&bar.upArrow, point)) {
        return -1;
    }
    if (PtInRect(&bar.downArrow, point)) {
        return 1;
    }
    if (point.y < bar.thumb.top) {
        return -page;
    }
    return point.y >= bar.thumb.bottom ? page : 0;
}

void scrollBarPress(HWND window, ListBoxData& list, ListBoxView& view, const ScrollBarLayout& bar,
                    POINT point) {
    const int step = scrollStepAt(window, list, bar, point);
    if (step != 0) {
        scrollListBoxTo(window, list, list.topIndex() + step);
        // The step and pointer are kept so that listBoxTimer can check that the press still means
        // the same step before repeating it.
        view.drag = ListBoxView::Drag::Repeat;
        view.repeatStep = step;
        view.pointer = point;
        SetTimer(window, repeatTimer, firstRepeatMs, nullptr);
    } else {
        view.drag = ListBoxView::Drag::Thumb;
        // How far below the thumb's top it was gripped. dragThumb subtracts this, so the thumb
        // does not jump to the pointer.
        view.thumbGrab = point.y - bar.thumb.top;
    }
    if (!view.combo) {
        SetCapture(window);
    }
}

void dragThumb(HWND window, ListBoxData& list, const ListBoxView& view, POINT point) {
    const ScrollBarLayout bar = listBoxScrollBar(window, list);
    if (!bar.shown) {
        return;
    }
    // The distance the thumb's top can travel: the track less the thumb's own height.
    const int span = bar.trackBottom - bar.trackTop - (bar.thumb.bottom - bar.thumb.top);
    const int maxTop = list.count() - listBoxVisibleRows(window, list);
    const int offset = std::clamp(point.y - view.thumbGrab - bar.trackTop, 0, std::max(0, span));
    // The reverse of the thumb position worked out in listBoxScrollBar, rounded to the nearest row
    // by adding half the span. With span 100, maxTop 10 and offset 37 it gives (370 + 50) / 100 =
    // 4. A span of zero would divide by zero, so it goes to the top.
    scrollListBoxTo(window, list, span > 0 ? (offset * maxTop + span / 2) / span : 0);
}

LRESULT buttonDown(HWND window, const ListBoxView& view, WPARAM keys, POINT point,
                   bool doubleClick) {
    if (!view.combo && GetFocus() != window) {
        SetFocus(window);
    }
    // SetFocus runs the owner's handling of LBN_SETFOCUS, which may destroy this window. The data
    // and view are therefore looked up again, and the view parameter is not used past this point.
    ListBoxData* still = listBoxData(window);
    ListBoxView* viewNow = listBoxView(window);
    if (still == nullptr || viewNow == nullptr) {
        return 0;
    }
    const ScrollBarLayout bar = listBoxScrollBar(window, *still);
    if (bar.shown && PtInRect(&bar.bar, point)) {
        scrollBarPress(window, *still, *viewNow, bar, point);
        return 0;
    }
    const int index = listBoxItemAt(window, *still, point);
    if (index < 0) {
        return 0;
    }
    // In a plain multiple-selection list a click toggles its item whatever keys are held.
    const Extend extend =
        still->multipleSelection() && !viewNow->extended ? Extend::Toggle : extendFromMouse(keys);
    // Remembered rather than reported: buttonUp sends the notification once the button is
    // released.
    viewNow->changedByMouse = moveTo(window, *still, *viewNow, index, extend);
    viewNow->doubleClicked = doubleClick;
    viewNow->drag = ListBoxView::Drag::Items;
    if (!viewNow->combo) {
        SetCapture(window);
    }
    return 0;
}

LRESULT mouseMove(HWND window, ListBoxData& list, ListBoxView& view, WPARAM keys, POINT point) {
    if (view.drag == ListBoxView::Drag::Thumb) {
        dragThumb(window, list, view, point);
        return 0;
    }
    // Only the position is stored; the timer decides whether to scroll.
    if (view.drag == ListBoxView::Drag::Repeat) {
        view.pointer = point;
        return 0;
    }
    // In a combo box's list the selection follows the pointer with no button held.
    if (view.combo && view.drag == ListBoxView::Drag::None) {
        const int index = listBoxItemAt(window, list, point);
        const ScrollBarLayout bar = listBoxScrollBar(window, list);
        // listBoxItemAt looks at the height alone, so points on the scroll bar have to be ruled
        // out separately.
        if (index >= 0 && !(bar.shown && PtInRect(&bar.bar, point))) {
            moveTo(window, list, view, index, Extend::None);
        }
        return 0;
    }
    if (view.drag != ListBoxView::Drag::Items || list.count() == 0) {
        return 0;
    }
    // Dragging does nothing in a list where a click toggles.
    const bool toggling = list.multipleSelection() && !view.extended;
    if (toggling) {
        return 0;
    }
    // Dragging in an extended list stretches the range from the anchor set by the press; with
    // Control held the range is added to what is selected.
    const Extend extend = view.extended && (keys & MK_CONTROL) ? Extend::AddRange
                          : view.extended                      ? Extend::Range
                                                               : Extend::None;
    if (moveTo(window, list, view, clampedRowAt(window, list, point), extend)) {
        // Set but not cleared here, so one change during the drag is enough for a notification at
        // its end.
        view.changedByMouse = true;
    }
    return 0;
}

LRESULT buttonUp(HWND window, ListBoxData& list, ListBoxView& view, POINT point) {
    // The drag state is taken and reset first, so that each way out below leaves no drag behind.
    const ListBoxView::Drag drag = view.drag;
    view.drag = ListBoxView::Drag::None;
    if (drag == ListBoxView::Drag::Repeat) {
        KillTimer(window, repeatTimer);
    }
    if (GetCapture() == window) {
        ReleaseCapture();
    }
    if (view.combo) {
        const ScrollBarLayout bar = listBoxScrollBar(window, list);
        const int index = listBoxItemAt(window, list, point);
        // A release that ends a scroll bar action, or falls on the bar or outside the items,
        // chooses nothing.
        if (drag != ListBoxView::Drag::Thumb && drag != ListBoxView::Drag::Repeat && index >= 0 &&
            !(bar.shown && PtInRect(&bar.bar, point))) {
            comboDropDownChose(view.combo, index);
        }
        return 0;
    }
    if (drag != ListBoxView::Drag::Items) {
        return 0;
    }
    // Copied and cleared before notifying, because the owner may destroy the window in response
    // and view would then refer to a removed entry.
    const bool changed = view.changedByMouse;
    const bool doubleClick = view.doubleClicked;
    view.changedByMouse = false;
    view.doubleClicked = false;
    notifySelectionChange(window, changed);
    // Looked up again for the same reason. A double click thus reports LBN_SELCHANGE, if there was
    // a change, before LBN_DBLCLK.
    const ListBoxView* after = listBoxView(window);
    if (doubleClick && after != nullptr && after->notify) {
        notifyListOwner(window, LBN_DBLCLK);
    }
    return 0;
}

// GetKeyState is negative while a key is down. Control moves the caret alone here, whereas with
// the mouse it toggles.
Extend extendFromKeys() {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (shift) {
        return control ? Extend::AddRange : Extend::Range;
    }
    return control ? Extend::CaretOnly : Extend::None;
}

}  // namespace

// Returns -1 for a key that does not move the caret. A from of -1, no caret yet, leads arrows and
// page keys to the first item. With 5 visible rows a page is 4, so VK_NEXT goes from 10 to 14 or
// to the last item. An empty list has to be ruled out by the caller, as VK_HOME would still answer
// 0.
int listBoxKeyTarget(HWND window, const ListBoxData& list, int from, WPARAM key) {
    const int last = list.count() - 1;
    const int page = std::max(1, listBoxVisibleRows(window, list) - 1);
    switch (key) {
        case VK_UP:
        case VK_LEFT:
            return from < 0 ? 0 : std::max(0, from - 1);
        case VK_DOWN:
        case VK_RIGHT:
            return from < 0 ? 0 : std::min(last, from + 1);
        case VK_HOME:
            return 0;
        case VK_END:
            return last;
        case VK_PRIOR:
            return from < 0 ? 0 : std::max(0, from - page);
        case VK_NEXT:
            return from < 0 ? 0 : std::min(last, from + page);
        default:
            return -1;
    }
}

LRESULT listBoxMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ListBoxData* list = listBoxData(window);
    ListBoxView* view = listBoxView(window);
    if (list == nullptr || view == nullptr || !IsWindowEnabled(window)) {
        return 0;
    }
    const POINT point = pointFrom(lParam);
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return buttonDown(window, *view, wParam, point, message == WM_LBUTTONDBLCLK);
        case WM_MOUSEMOVE:
            return mouseMove(window, *list, *view, wParam, point);
        // Any message other than a press or a move is handled as a release of the button.
        default:
            return buttonUp(window, *list, *view, point);
    }
}

LRESULT listBoxKey(HWND window, WPARAM key) {
    ListBoxData* list = listBoxData(window);
    ListBoxView* view = listBoxView(window);
    if (list == nullptr || view == nullptr || list->count() == 0) {
        return 0;
    }
    // Space works on the item at the caret, or the first item if there is no caret. It has no
    // effect in a single-selection list, where the caret's item is normally selected by moving
    // there.
    if (key == VK_SPACE) {
        if (list->multipleSelection()) {
            const int caret = std::max(0, list->caret());
            const Extend extend = !view->extended               ? Extend::Toggle
                                  : GetKeyState(VK_SHIFT) < 0   ? Extend::Range
                                  : GetKeyState(VK_CONTROL) < 0 ? Extend::Toggle
                                                                : Extend::None;
            notifySelectionChange(window, moveTo(window, *list, *view, caret, extend));
        }
        return 0;
    }
    const int target = listBoxKeyTarget(window, *list, list->caret(), key);
    if (target < 0) {
        return 0;
    }
    const Extend extend = view->extended ? extendFromKeys() : Extend::None;
    // In a plain multiple-selection list the movement keys leave the selection alone; Space is
    // what toggles it.
    const Extend plain = list->multipleSelection() && !view->extended ? Extend::CaretOnly : extend;
    notifySelectionChange(window, moveTo(window, *list, *view, target, plain));
    return 0;
}

LRESULT listBoxTimer(HWND window, WPARAM id) {
    ListBoxData* list = listBoxData(window);
    ListBoxView* view = listBoxView(window);
    // A tick that comes after the press has ended stops the timer.
    if (id != repeatTimer || list == nullptr || view == nullptr ||
        view->drag != ListBoxView::Drag::Repeat) {
        KillTimer(window, repeatTimer);
        return 0;
    }
    const ScrollBarLayout bar = listBoxScrollBar(window, *list);
    // Repeats only while the pointer would still cause the same step, so paging stops when the
    // thumb reaches it. The timer keeps running meanwhile, and scrolling resumes if the pointer
    // returns.
    if (bar.shown && PtInRect(&bar.bar, view->pointer) &&
        scrollStepAt(window, *list, bar, view->pointer) == view->repeatStep) {
        scrollListBoxTo(window, *list, list->topIndex() + view->repeatStep);
    }
    SetTimer(window, repeatTimer, nextRepeatMs, nullptr);
    return 0;
}

LRESULT listBoxCharacter(HWND window, char character) {
    ListBoxData* list = listBoxData(window);
    ListBoxView* view = listBoxView(window);
    const auto byte = static_cast<unsigned char>(character);
    // Control characters and the space are skipped; Space is handled as a key in listBoxKey. The
    // unsigned value keeps characters above 127 from counting as negative.
    if (list == nullptr || view == nullptr || byte <= ' ') {
        return 0;
    }
    const std::string prefix(1, character);
    // The search begins after the caret, so typing the same letter again steps through the items
    // that start with it and wraps round.
    const LRESULT found = list->findPrefix(list->caret(), prefix.c_str());
    if (found != LB_ERR) {
        notifySelectionChange(window,
                              moveTo(window, *list, *view, static_cast<int>(found), Extend::None));
    }
    return 0;
}

}  // namespace user
