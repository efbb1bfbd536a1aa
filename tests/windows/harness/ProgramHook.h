#pragma once
// Seeing from inside the program under test what cannot be seen from
// outside: a message hook from a library that lies next to the test program,
// set on the thread of one of the program's windows (Wine, like Windows,
// loads the library into the program to run it), and a block of memory the
// two sides share under a name the hook can find.

#include <windows.h>

#include <memory>
#include <string>

namespace harness {

// The process that owns `window`, or 0.
DWORD ProcessOf(HWND window);

// A WH_GETMESSAGE hook: `procedure` of the library `libraryFileName` next to
// the test program, on the thread of `window`, for the life of the object.
class ProgramHook {
public:
    ProgramHook(HWND window, const wchar_t* libraryFileName, const char* procedure);
    ~ProgramHook();
    ProgramHook(const ProgramHook&) = delete;
    ProgramHook& operator=(const ProgramHook&) = delete;

    bool Ok() const { return m_hook != nullptr; }

private:
    HMODULE m_library = nullptr;
    HHOOK m_hook = nullptr;
};

// A `Block` of memory, made here and named `name` for the hook to open.
template <typename Block>
class SharedBlock {
public:
    explicit SharedBlock(const std::wstring& name)
        : m_mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Block), name.c_str())) {
        if (m_mapping) m_block = static_cast<Block*>(MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, sizeof(Block)));
    }
    ~SharedBlock() {
        if (m_block) UnmapViewOfFile(m_block);
        if (m_mapping) CloseHandle(m_mapping);
    }
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    // nullptr when the block could not be made.
    Block* Get() const { return m_block; }

private:
    HANDLE m_mapping;
    Block* m_block = nullptr;
};

}  // namespace harness
