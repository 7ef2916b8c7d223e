/*
 * Holds the state of one list box and the rules for changing it, without touching a window. Items
 * sit in a vector in display order, and indexes into it serve as the caret and the first visible
 * row, so insertions and removals have to adjust the caret and keep the top in range. In a
 * single-selection list setCurrentSelection keeps at most one item selected and moves the caret
 * with it; in a multiple-selection list the flags and the caret change separately. Both text
 * searches share one wrapping loop and differ in the comparison they pass to it.
 */
#include "platform/user/controls/listbox_data.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/kernel.h"

namespace user {

namespace {

// The old list control kept its text in one 64 KB segment.
constexpr std::size_t maxItems = 0x7FFF;

// Cuts the text to the prefix's length and compares the two whole strings, so "Abc" matches "ab"
// through "Ab". An empty prefix matches every text.
bool startsWithIgnoringCase(const std::string& text, LPCSTR prefix) {
    const std::size_t length = std::strlen(prefix);
    if (text.size() < length) {
        return false;
    }
    return lstrcmpi(text.substr(0, length).c_str(), prefix) == 0;
}

// The first item after start (any other start: from the top), wrapping
// round, that matches.
template <typename Match>
LRESULT findWrapping(const std::vector<ListBoxItem>& items, int start, Match matches) {
    const int count = static_cast<int>(items.size());
    // The start item itself is tried last: with 5 items and start 3 the order is 4, 0, 1, 2, 3. An
    // empty list never enters the loop, so the remainder is not taken by zero.
    const int first = start >= 0 && start < count ? start + 1 : 0;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        if (matches(items[index].text)) {
            return index;
        }
    }
    return LB_ERR;
}

}  // namespace

ListBoxData::ListBoxData(DWORD style)
    : sorted_((style & LBS_SORT) != 0),
      multiple_((style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0) {}

// Callers pass an index from 0 to count(); it is not checked here.
LRESULT ListBoxData::insertAt(int index, LPCSTR text) {
    if (text == nullptr) {
        text = "";
    }
    // At 32767 items the highest index is 32766, which still fits the signed 16 bits that list box
    // messages carry.
    if (items_.size() >= maxItems) {
        return LB_ERRSPACE;
    }
    items_.insert(items_.begin() + index, ListBoxItem{text});
    // Keeps the caret on the same item when the new one lands at or before it: caret 2 with an
    // insertion at 2 becomes 3. A caret of -1 is below any index and stays.
    if (caret_ >= index) {
        ++caret_;
    }
    return index;
}

LRESULT ListBoxData::add(LPCSTR text) {
    int index = count();
    // Null text cannot be compared, so it skips the search and is appended as an empty string.
    if (sorted_ && text != nullptr) {
        // A sorted list is in order, so the place is found by halving: a
        // large directory fills it in n log n comparisons.
        const auto after = std::upper_bound(items_.begin(), items_.end(), text,
                                            [](LPCSTR added, const ListBoxItem& item) {
                                                return lstrcmpi(added, item.text.c_str()) < 0;
                                            });
        index = static_cast<int>(after - items_.begin());
    }
    return insertAt(index, text);
}

// Uses the position given even in a sorted list; it does not look at sorted_. An index equal to
// count() appends.
LRESULT ListBoxData::insert(int index, LPCSTR text) {
    if (index == -1) {
        index = count();
    }
    if (index < 0 || index > count()) {
        return LB_ERR;
    }
    return insertAt(index, text);
}

LRESULT ListBoxData::remove(int index) {
    if (!valid(index)) {
        return LB_ERR;
    }
    items_.erase(items_.begin() + index);
    // The count is already the reduced one. With the caret on the last of 3 items, removing that
    // item leaves 2 and moves the caret from 2 to 1; removing the sole item takes it from 0 to -1.
    // A caret on a removed middle item stays and now marks the one that followed.
    if (caret_ > index || caret_ >= count()) {
        --caret_;
    }
    // Keeps the top a valid index, or 0 when the list has become empty.
    top_ = std::clamp(top_, 0, std::max(0, count() - 1));
    return count();
}

void ListBoxData::clear() {
    items_.clear();
    caret_ = -1;
    top_ = 0;
}

LRESULT ListBoxData::textLength(int index) const {
    return valid(index) ? static_cast<LRESULT>(items_[index].text.size()) : LB_ERR;
}

LRESULT ListBoxData::copyText(int index, LPSTR buffer) const {
    if (!valid(index) || buffer == nullptr) {
        return LB_ERR;
    }
    const std::string& text = items_[index].text;
    // The extra byte is the terminator; the result leaves it out, to agree with textLength.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT ListBoxData::findPrefix(int start, LPCSTR prefix) const {
    if (prefix == nullptr) {
        return LB_ERR;
    }
    return findWrapping(items_, start, [&](const std::string& text) {
        return startsWithIgnoringCase(text, prefix);
    });
}

LRESULT ListBoxData::findExact(int start, LPCSTR text) const {
    if (text == nullptr) {
        return LB_ERR;
    }
    return findWrapping(items_, start,
                        [&](const std::string& item) { return lstrcmpi(item.c_str(), text) == 0; });
}

LRESULT ListBoxData::itemData(int index) const {
    return valid(index) ? static_cast<LRESULT>(items_[index].data) : LB_ERR;
}

LRESULT ListBoxData::setItemData(int index, DWORD data) {
    if (!valid(index)) {
        return LB_ERR;
    }
    items_[index].data = data;
    return LB_OKAY;
}

LRESULT ListBoxData::setCurrentSelection(int index) {
    if (multiple_) {
        return LB_ERR;
    }
    // Clearing comes before the index check, which is how -1 removes the selection while answering
    // LB_ERR. The caret keeps its place in that case.
    for (ListBoxItem& item : items_) {
        item.selected = false;
    }
    if (!valid(index)) {
        return LB_ERR;
    }
    items_[index].selected = true;
    caret_ = index;
    return index;
}

LRESULT ListBoxData::currentSelection() const {
    if (multiple_) {
        return valid(caret_) ? caret_ : LB_ERR;
    }
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [](const ListBoxItem& item) { return item.selected; });
    return found == items_.end() ? LB_ERR : static_cast<LRESULT>(found - items_.begin());
}

// Changes flags and leaves the caret alone, so callers that want it moved also call setCaret.
LRESULT ListBoxData::setSelected(bool selected, int index) {
    if (!multiple_) {
        return LB_ERR;
    }
    if (index == -1) {
        for (ListBoxItem& item : items_) {
            item.selected = selected;
        }
        return LB_OKAY;
    }
    if (!valid(index)) {
        return LB_ERR;
    }
    items_[index].selected = selected;
    return LB_OKAY;
}

LRESULT ListBoxData::isSelected(int index) const {
    return valid(index) ? (items_[index].selected ? 1 : 0) : LB_ERR;
}

LRESULT ListBoxData::selectedCount() const {
    if (!multiple_) {
        return LB_ERR;
    }
    return std::count_if(items_.begin(), items_.end(),
                         [](const ListBoxItem& item) { return item.selected; });
}

// Writes indexes in ascending order and stops at capacity, so the result can be smaller than
// selectedCount. A capacity of zero or less writes nothing.
LRESULT ListBoxData::selectedItems(int capacity, int* out) const {
    if (!multiple_ || out == nullptr) {
        return LB_ERR;
    }
    int written = 0;
    for (int index = 0; index < count() && written < capacity; ++index) {
        if (items_[index].selected) {
            out[written++] = index;
        }
    }
    return written;
}

LRESULT ListBoxData::setCaret(int index) {
    if (!valid(index)) {
        return LB_ERR;
    }
    caret_ = index;
    return LB_OKAY;
}

// Checks just that the item exists. Keeping the last page full needs the window's height, so
// scrollListBoxTo sees to that before calling here.
LRESULT ListBoxData::setTopIndex(int index) {
    if (!valid(index)) {
        return LB_ERR;
    }
    top_ = index;
    return LB_OKAY;
}

}  // namespace user
