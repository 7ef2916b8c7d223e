// The list box's data: its items, the selection and the caret. Painting,
// scrolling and input are built on top of this.
#pragma once

#include <string>
#include <vector>

#include "platform/user/user.h"

namespace user {

struct ListBoxItem {
    std::string text;
    DWORD data = 0;
    bool selected = false;
};

// Results follow the list box messages: an index, a count, or LB_ERR.
class ListBoxData {
  public:
    explicit ListBoxData(DWORD style);

    int count() const { return static_cast<int>(items_.size()); }
    bool multipleSelection() const { return multiple_; }
    const std::vector<ListBoxItem>& items() const { return items_; }

    // Sorted lists place the text after every item lstrcmpi finds not
    // greater; others append.
    LRESULT add(LPCSTR text);
    LRESULT insert(int index, LPCSTR text);  // -1: at the end
    LRESULT remove(int index);               // the remaining count
    void clear();

    LRESULT textLength(int index) const;
    // Copies the whole text and its terminator, as of old: the caller sizes
    // the buffer with textLength.
    LRESULT copyText(int index, LPSTR buffer) const;
    // The first item after start (-1: from the top), wrapping round, whose
    // text begins with prefix without regard to case.
    LRESULT findPrefix(int start, LPCSTR prefix) const;
    // The same search for a whole text.
    LRESULT findExact(int start, LPCSTR text) const;
    LRESULT itemData(int index) const;
    LRESULT setItemData(int index, DWORD data);

    // Single selection.
    LRESULT setCurrentSelection(int index);  // -1 clears, and answers LB_ERR
    LRESULT currentSelection() const;        // the caret in a multiple-selection list
    // Multiple selection; index -1 means every item.
    LRESULT setSelected(bool selected, int index);
    LRESULT isSelected(int index) const;
    LRESULT selectedCount() const;
    LRESULT selectedItems(int capacity, int* out) const;

    int caret() const { return caret_; }
    LRESULT setCaret(int index);
    int topIndex() const { return top_; }
    LRESULT setTopIndex(int index);

  private:
    bool valid(int index) const { return index >= 0 && index < count(); }
    LRESULT insertAt(int index, LPCSTR text);

    std::vector<ListBoxItem> items_;
    bool sorted_;
    bool multiple_;
    int caret_ = -1;
    int top_ = 0;
};

}  // namespace user
