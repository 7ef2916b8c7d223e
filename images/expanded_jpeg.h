// A JPEG file as the imaging library expands it: a packed DIB in a global
// block, held locked for reading until dropped, then freed.
#pragma once

#include "platform/win.h"

class ExpandedJpeg {
  public:
    // parameters: PICEXPANDJPEGTODIB's parameter block.
    ExpandedJpeg(LPCSTR path, WORD* parameters);
    ~ExpandedJpeg();
    ExpandedJpeg(const ExpandedJpeg&) = delete;
    ExpandedJpeg& operator=(const ExpandedJpeg&) = delete;

    // Null when the expansion failed or its block could not be locked.
    const BYTE* bytes() const { return bytes_; }
    DWORD size() const { return GlobalSize(block_); }

  private:
    HGLOBAL block_{};
    const BYTE* bytes_ = nullptr;
};
