// Procedure instances made and not yet freed.
#pragma once

namespace user {

int procInstanceCount();
void clearProcInstances();

}  // namespace user
