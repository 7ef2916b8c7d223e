// Resources compiled into the executable: lookup, loading, string table.
#include "platform/kernel/kernel.h"

#include <cstdint>

#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_state.h"
#include "platform/kernel/memory_blocks.h"

namespace kernel {

namespace {

// A null table always has a count of 0, so loops over the counts never touch a null pointer.
struct ResourceTables {
    const ResourceEntry* entries = nullptr;
    std::size_t count = 0;
    const StringEntry* strings = nullptr;
    std::size_t stringCount = 0;
};

ResourceTables tables;

// An id matches only the same id, a string only a string of any case.
bool sameResourceName(LPCSTR wanted, LPCSTR entry) {
    if (wanted == nullptr || entry == nullptr) {
        return false;
    }
    // An id is the pointer's own value and not the address of a text, so it has to be settled
    // before lstrcmpi reads through the pointers.
    if (IS_INTRESOURCE(wanted) || IS_INTRESOURCE(entry)) {
        return wanted == entry;
    }
    return lstrcmpi(wanted, entry) == 0;
}

// HRSRC numbers are table positions counted from 1.
const ResourceEntry* entryOf(HRSRC resource) {
    // Number 1 is entries[0]; 0 stands for no resource and is refused with numbers past the end.
    const std::size_t number = resource.value();
    if (number == 0 || number > tables.count) {
        return nullptr;
    }
    return &tables.entries[number - 1];
}

}  // namespace

void installResources(const ResourceEntry* entries, std::size_t count, const StringEntry* strings,
                      std::size_t stringCount) {
    tables.entries = entries;
    tables.count = entries != nullptr ? count : 0;
    tables.strings = strings;
    tables.stringCount = strings != nullptr ? stringCount : 0;
}

int liveResources() {
    return liveResourceBlocks();
}

}  // namespace kernel

HRSRC FindResource(HINSTANCE, LPCSTR name, LPCSTR type) {
    const auto& tables = kernel::tables;
    // A handle's number has 16 bits. Position 65534 gets number 65535; the next would wrap to 0,
    // which means not found, so the search ends before it.
    const std::size_t searchable = tables.count < 0xFFFF ? tables.count : 0xFFFF;
    for (std::size_t i = 0; i < searchable; ++i) {
        const kernel::ResourceEntry& entry = tables.entries[i];
        if (kernel::sameResourceName(type, entry.type) &&
            kernel::sameResourceName(name, entry.name)) {
            return HRSRC(static_cast<std::uint16_t>(i + 1));
        }
    }
    return HRSRC();
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
    const kernel::ResourceEntry* entry = kernel::entryOf(resource);
    if (entry == nullptr || entry->data == nullptr) {
        return HGLOBAL();
    }
    return kernel::addResourceBlock(entry->data, entry->size);
}

void* LockResource(HGLOBAL resource) {
    return kernel::lockGlobalOrResource(resource);
}

BOOL FreeResource(HGLOBAL resource) {
    // The answer is reversed from most calls: FALSE says the block was freed, TRUE that it was
    // not.
    return kernel::removeResourceBlock(resource) ? FALSE : TRUE;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
    const kernel::ResourceEntry* entry = kernel::entryOf(resource);
    return entry != nullptr ? entry->size : 0;
}

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    // An unknown id leaves an empty text in the buffer rather than its old contents.
    buffer[0] = 0;
    const auto& tables = kernel::tables;
    for (std::size_t i = 0; i < tables.stringCount; ++i) {
        if (tables.strings[i].id == id) {
            // The count is of what was copied, not of the whole text: "Settings" into a buffer of
            // 4 gives "Set" and 3.
            return lstrlen(lstrcpyn(buffer, tables.strings[i].text, size));
        }
    }
    return 0;
}
