#pragma once
// The GDI objects this process holds, counted in the handle table Wine keeps
// for each process (Wine's GetGuiResources is a stub that says 0). Header
// only: the resource probe's hook library and the test programs both count.

#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <cstdint>

namespace harness {

namespace gdi_table {

// One entry of the GDI handle table, as Wine lays it out for 32-bit and
// 64-bit processes alike; an entry in use has a type.
struct GdiHandleEntry {
    uint64_t object;
    uint32_t owner;
    uint16_t unique;
    uint8_t type;
    uint8_t flags;
    uint64_t user;
};
static_assert(sizeof(GdiHandleEntry) == 24, "Wine's GDI handle table entry");
constexpr size_t kGdiHandleCount = 0x10000;
// Where the blocks keep what is read here, as Windows lays them out.
constexpr uintptr_t kPeb64GdiTable = 0xF8;
constexpr uintptr_t kPeb32GdiTable = 0x94;
constexpr uintptr_t kTeb32GdiBatchCount = 0xF70;
constexpr uintptr_t kTeb64Peb = 0x60;

template <typename T>
inline T At(uintptr_t address) {
    return *reinterpret_cast<const T*>(address);
}

#ifndef _WIN64
// This thread's environment block, asked of the system rather than read
// through the segment register.
inline uintptr_t ThreadBlock() {
    struct {
        LONG exitStatus;
        void* tebBaseAddress;
        void* clientId[2];
        ULONG_PTR affinityMask;
        LONG priority;
        LONG basePriority;
    } thread{};
    if (NtQueryInformationThread(GetCurrentThread(), ThreadBasicInformation, &thread, sizeof thread, nullptr) != 0) {
        return 0;
    }
    return reinterpret_cast<uintptr_t>(thread.tebBaseAddress);
}
#endif

// Where the process environment block keeps the table. A 32-bit program
// under 64-bit Wine finds it in the 64-bit block, whose thread block the
// 32-bit one names in its GDI batch count.
inline const GdiHandleEntry* GdiTable() {
    PROCESS_BASIC_INFORMATION process{};
    if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &process, sizeof process, nullptr) != 0) {
        return nullptr;
    }
    const auto peb = reinterpret_cast<uintptr_t>(process.PebBaseAddress);
#ifdef _WIN64
    return At<const GdiHandleEntry*>(peb + kPeb64GdiTable);
#else
    if (const auto* table = At<const GdiHandleEntry*>(peb + kPeb32GdiTable)) return table;
    const uintptr_t teb = ThreadBlock();
    if (!teb) return nullptr;
    const auto teb64 = static_cast<uintptr_t>(At<ULONG>(teb + kTeb32GdiBatchCount));
    if (!teb64) return nullptr;
    const auto peb64 = static_cast<uintptr_t>(At<uint64_t>(teb64 + kTeb64Peb));
    return reinterpret_cast<const GdiHandleEntry*>(static_cast<uintptr_t>(At<uint64_t>(peb64 + kPeb64GdiTable)));
#endif
}

}  // namespace gdi_table

// The number of GDI objects in use, or -1 where the table is not found.
inline LONG CountGdiObjects() {
    using namespace gdi_table;
    const GdiHandleEntry* table = GdiTable();
    if (!table) return -1;
    LONG count = 0;
    for (size_t i = 0; i < kGdiHandleCount; ++i) count += table[i].type != 0;
    return count;
}

}  // namespace harness
