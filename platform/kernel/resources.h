// The table of resources compiled into the executable, handed to the kernel
// at start-up by the program's resources module.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace kernel {

// type and name are MAKEINTRESOURCE ids or strings (matched without regard
// to case).
struct ResourceEntry {
    LPCSTR type;
    LPCSTR name;
    const void* data;
    DWORD size;
};

struct StringEntry {
    UINT id;
    LPCSTR text;
};

// The arrays must outlive every use; a later call replaces the tables.
// kernel::reset() keeps them, as they are part of the executable.
void installResources(const ResourceEntry* entries, std::size_t count, const StringEntry* strings,
                      std::size_t stringCount);

}  // namespace kernel
