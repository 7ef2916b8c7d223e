// The table behind HGLOBAL, shared with loaded resources so that a handle
// from LoadResource can never be mistaken for a block of GlobalAlloc.
#pragma once

#include "platform/types.h"

namespace kernel {

HGLOBAL addResourceBlock(const void* data, DWORD size);
// Null for a handle that names neither a block nor a resource.
void* lockGlobalOrResource(HGLOBAL handle);
bool removeResourceBlock(HGLOBAL handle);
int liveResourceBlocks();

}  // namespace kernel
