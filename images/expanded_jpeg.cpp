/*
 * Ties the library's block to an object's lifetime: expanded and locked on construction, unlocked
 * and freed on destruction.
 */
#include "images/expanded_jpeg.h"

ExpandedJpeg::ExpandedJpeg(LPCSTR path, WORD* parameters) {
    WORD status = 0;
    block_ = PICEXPANDJPEGTODIB(path, parameters, &status);
    if (status != 0 && block_) {
        GlobalFree(block_);
        block_ = HGLOBAL();
    }
    if (block_) {
        bytes_ = static_cast<const BYTE*>(GlobalLock(block_));
    }
}

ExpandedJpeg::~ExpandedJpeg() {
    if (bytes_) {
        GlobalUnlock(block_);
    }
    // Also reached when locking failed and bytes_ is null.
    if (block_) {
        GlobalFree(block_);
    }
}
