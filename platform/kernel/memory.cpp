// Global and local memory blocks.
#include <memory>
#include <new>

#include "platform/faults.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_state.h"
#include "platform/kernel/memory_blocks.h"
#include "platform/kernel/module_resets.h"

namespace kernel {

namespace {

// The limit itself is allowed: 1073741824 bytes pass and one more is refused.
constexpr DWORD largestBlock = 1u << 30;

struct Block {
    // Every block starts zeroed, asked or not, so a run never depends on
    // what was in memory before.
    std::unique_ptr<std::byte[]> bytes;
    const void* resourceData = nullptr;  // set for a loaded resource
    DWORD size = 0;
    int locks = 0;

    bool isResource() const { return resourceData != nullptr; }
    // The const is cast away only to fit void*; a resource's bytes belong to whoever supplied
    // them, and this block never frees them.
    void* data() const {
        return isResource() ? const_cast<void*>(resourceData) : static_cast<void*>(bytes.get());
    }
};

HandleTable<Block> globalBlocks;
HandleTable<Block> localBlocks;

std::uint16_t allocate(HandleTable<Block>& table, DWORD size) {
    if (size > largestBlock) {
        return 0;
    }
    Block block;
    // One byte at least, so that a locked empty block still has an address.
    // A block the host cannot give is refused, as of old, not thrown.
    try {
        block.bytes = std::make_unique<std::byte[]>(size == 0 ? 1 : size);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The size asked for is kept, so GlobalSize gives 0 for an empty block though it holds one
    // byte.
    block.size = size;
    return table.add(std::move(block));
}

// Hides resource entries, so lock, unlock and release treat a resource's handle as unknown.
Block* findBlock(HandleTable<Block>& table, std::uint16_t number) {
    Block* block = table.find(number);
    return block != nullptr && !block->isResource() ? block : nullptr;
}

void* lock(HandleTable<Block>& table, std::uint16_t number) {
    Block* block = findBlock(table, number);
    if (block == nullptr) {
        return nullptr;
    }
    ++block->locks;
    return block->data();
}

// TRUE while the block stays locked, as of old.
BOOL unlock(HandleTable<Block>& table, std::uint16_t number) {
    Block* block = findBlock(table, number);
    // Two locks answer TRUE, then FALSE; a further unlock also gives FALSE, and the count never
    // drops below zero.
    if (block == nullptr || block->locks == 0) {
        return FALSE;
    }
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

// The lock count is not consulted: a block still locked is freed all the same.
bool release(HandleTable<Block>& table, std::uint16_t number) {
    return findBlock(table, number) != nullptr && table.remove(number);
}

int countBlocks(HandleTable<Block>& table, bool resources) {
    int count = 0;
    table.forEach([&](const Block& block) { count += block.isResource() == resources ? 1 : 0; });
    return count;
}

}  // namespace

HGLOBAL addResourceBlock(const void* data, DWORD size) {
    Block block;
    // Only the pointer is kept and bytes stays null, so the data must outlive the entry.
    block.resourceData = data;
    block.size = size;
    return HGLOBAL(globalBlocks.add(std::move(block)));
}

// Takes no lock count for either kind, unlike lock.
void* lockGlobalOrResource(HGLOBAL handle) {
    Block* block = globalBlocks.find(handle.value());
    return block != nullptr ? block->data() : nullptr;
}

// The counterpart of release: a plain block's handle is refused here, as a resource's is there.
bool removeResourceBlock(HGLOBAL handle) {
    Block* block = globalBlocks.find(handle.value());
    return block != nullptr && block->isResource() && globalBlocks.remove(handle.value());
}

int liveResourceBlocks() {
    return countBlocks(globalBlocks, true);
}

void resetMemory() {
    globalBlocks.clear();
    localBlocks.clear();
}

int liveGlobalBlocks() {
    return countBlocks(globalBlocks, false);
}
int liveLocalBlocks() {
    // Resources go only into the global table, so the local table's size needs no filtering.
    return localBlocks.size();
}

}  // namespace kernel

// The flags are ignored, since a block here is zeroed and keeps one address whatever was asked.
HGLOBAL GlobalAlloc(UINT, DWORD size) {
    if (platform::injectFailure(platform::Fault::GlobalAlloc)) {
        return HGLOBAL();
    }
    return HGLOBAL(kernel::allocate(kernel::globalBlocks, size));
}

void* GlobalLock(HGLOBAL block) {
    void* data = kernel::lock(kernel::globalBlocks, block.value());
    // A plain block never locks to null, as it holds at least one byte, so this fallback serves
    // resources; an unknown handle still ends as null.
    return data != nullptr ? data : kernel::lockGlobalOrResource(block);
}

BOOL GlobalUnlock(HGLOBAL block) {
    return kernel::unlock(kernel::globalBlocks, block.value());
}

HGLOBAL GlobalFree(HGLOBAL block) {
    return kernel::release(kernel::globalBlocks, block.value()) ? HGLOBAL() : block;
}

DWORD GlobalSize(HGLOBAL block) {
    // Looks in the table directly, so a resource's handle gives its size too.
    const kernel::Block* found = kernel::globalBlocks.find(block.value());
    return found != nullptr ? found->size : 0;
}

HLOCAL LocalAlloc(UINT, UINT size) {
    if (platform::injectFailure(platform::Fault::LocalAlloc)) {
        return HLOCAL();
    }
    return HLOCAL(kernel::allocate(kernel::localBlocks, size));
}

void* LocalLock(HLOCAL block) {
    return kernel::lock(kernel::localBlocks, block.value());
}

BOOL LocalUnlock(HLOCAL block) {
    return kernel::unlock(kernel::localBlocks, block.value());
}

HLOCAL LocalFree(HLOCAL block) {
    return kernel::release(kernel::localBlocks, block.value()) ? HLOCAL() : block;
}
