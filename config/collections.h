// The Current Collection list (1030), which mirrors the settings' table of
// collections: entry i is collection i's name and the selected entry is the
// current collection. Every change here keeps the two in step.
#pragma once

#include "platform/win.h"
#include "settings/settings_store.h"

constexpr char unnamedCollectionName[] = "Unnamed";
constexpr char noneCollectionName[] = "None";

// A collection named "Unnamed" or "None": the name is never cut, or the
// collection would stop being one. When it does not fit beside directory in
// the stored form, the collection keeps no directory rather than a cut one.
void setPlaceholderCollection(Collection& collection, LPCSTR name, LPCSTR directory);

// Whether currentCollection names an entry of the table.
bool hasCurrentCollection();
// As the dialog opens: one collection for imageDirectory when the table is
// empty, then the list filled and the current one selected.
void openCollections();
// After a change of directory: the first collection of imageDirectory
// becomes current, or one is made for it ("Unnamed", or "None" without
// pictures) in the first "None" or "Unnamed" slot, else at the end. With 64
// collections and no such slot the directory gets none.
void findCollectionOfDirectory();
// The current collection leaves the table; the next one (the one before it
// when it was the last; a new "Unnamed" one when none is left) is shown.
void deleteCurrentCollection();
// The current collection, just named like collection other, joins it: other
// takes imageDirectory and becomes current. Its list entry is already gone.
void mergeCurrentCollectionInto(int other);
// The index of another collection than the current one with this name, or -1.
int otherCollectionNamed(LPCSTR name);

// WM_COMMAND notifications of list 1030; the dialog's answer.
BOOL collectionListNotified(UINT code);
