// Binds window handles to the objects that handle their messages. Two registries live for the
// whole run, one for top-level windows and one for dialogs; the shared window and dialog
// procedures are the only places that look a handle up.
#pragma once

#include <windows.h>

struct HandlePair {
    void* object; // null: a free slot
    HWND handle;
};

struct HandleRegistry {
    HandlePair* pairs = nullptr;
    int capacity = 0;
    int growStep = 8;
};

// Puts the pair into the first free slot, growing the table by one step when there is none.
// False when the heap is exhausted.
bool AddHandlePair(HandleRegistry& registry, void* object, HWND handle);
// The object of the first pair with this handle, or null.
void* FindHandleObject(const HandleRegistry& registry, HWND handle);
// Frees the first pair of this object.
void RemoveHandleObject(HandleRegistry& registry, void* object);
void FreeHandleRegistry(HandleRegistry& registry);

// The program-wide registries. Program-wide because the system calls the shared procedures
// without any context but the handle.
HandleRegistry& WindowRegistry();
HandleRegistry& DialogRegistry();
// Releases both tables at the end of the program.
void FreeHandleRegistries();
