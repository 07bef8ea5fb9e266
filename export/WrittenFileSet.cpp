#include "export/WrittenFileSet.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "export/FileIndex.h"

namespace {

bool IsFree(const FileIdentity& id) {
    return id.volume == 0 && id.indexHigh == 0 && id.indexLow == 0;
}

bool Same(const FileIdentity& a, const FileIdentity& b) {
    return a.volume == b.volume && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow;
}

uint32_t HashIdentity(const FileIdentity& id) {
    uint32_t hash = 2166136261u;
    for (DWORD part : {id.volume, id.indexHigh, id.indexLow})
        hash = (hash ^ part) * 16777619u;
    return hash;
}

int FindSlot(const WrittenFileSet& written, const FileIdentity& id) {
    int mask = written.slotCount - 1;
    int slot = static_cast<int>(HashIdentity(id) & static_cast<uint32_t>(mask));
    while (!IsFree(written.slots[slot]) && !Same(written.slots[slot], id))
        slot = (slot + 1) & mask;
    return slot;
}

bool GrowSlots(WrittenFileSet& written) {
    int count = written.slotCount ? written.slotCount * 2 : 1024;
    FileIdentity* slots = static_cast<FileIdentity*>(std::calloc(static_cast<size_t>(count), sizeof(FileIdentity)));
    if (!slots)
        return false;
    FileIdentity* old = written.slots;
    int oldCount = written.slotCount;
    written.slots = slots;
    written.slotCount = count;
    for (int i = 0; i < oldCount; i++) {
        if (!IsFree(old[i]))
            written.slots[FindSlot(written, old[i])] = old[i];
    }
    std::free(old);
    return true;
}

// Every name of a split is in one folder, so the file's index alone tells two of them apart; a
// number that matched across volumes would only cost a conversation another name.
bool IdentityOf(HANDLE handle, FileIdentity& id) {
    uint64_t index = 0;
    if (QueryFileIndex(handle, index)) {
        id = {1, static_cast<DWORD>(index >> 32), static_cast<DWORD>(index)};
        return true;
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information))
        return false;
    id = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    return true;
}

HANDLE OpenForWriting(const wchar_t* path, DWORD disposition) {
    return CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

int Fail(HANDLE handle, DWORD error) {
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    SetLastError(error);
    return 0;
}

} // namespace

int OpenUnwrittenFile(WrittenFileSet& written, OutputFile& file, const wchar_t* path, bool& created) {
    file = OutputFile();
    created = false;
    // A new file first: an existing one is only emptied once it is known to be no file of this run.
    HANDLE handle = OpenForWriting(path, CREATE_NEW);
    if (handle != INVALID_HANDLE_VALUE) {
        created = true;
    } else {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return Fail(INVALID_HANDLE_VALUE, error);
        handle = OpenForWriting(path, OPEN_EXISTING);
        if (handle == INVALID_HANDLE_VALUE)
            return Fail(INVALID_HANDLE_VALUE, GetLastError());
    }
    FileIdentity id;
    if (!IdentityOf(handle, id))
        return Fail(handle, GetLastError());
    if ((written.count + 1) * 2 > written.slotCount && !GrowSlots(written))
        return Fail(handle, ERROR_NOT_ENOUGH_MEMORY);
    int slot = FindSlot(written, id);
    if (!IsFree(written.slots[slot])) {
        CloseHandle(handle);
        return -1;
    }
    // An older file of that name is replaced: emptied as CREATE_ALWAYS would.
    if (!created && !SetEndOfFile(handle))
        return Fail(handle, GetLastError());
    written.slots[slot] = id;
    written.count++;
    file.handle = handle;
    return 1;
}

void FreeWrittenFiles(WrittenFileSet& written) {
    std::free(written.slots);
    written = WrittenFileSet();
}
