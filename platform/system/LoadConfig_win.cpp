// The program's load configuration: the loader takes the DLLs that the import tables name (the program's and those
// of the DLLs they pull in) from the system folder only.
//
// DllSearchAtLoad_win.cpp restricts the search of the process, but only once the import tables have been resolved;
// while the loader resolves them, a DLL that one of the imported system DLLs imports in turn, and that is no "known
// DLL", would be looked for in the program's folder first. The load configuration's DependentLoadFlags (Windows 10,
// version 1607 on) tell the loader to search the system folder alone for all of them. Older Windows versions ignore
// the field, as does Wine 8; tests/dist/check_load_config.sh checks that both programs carry it.
//
// The structure is the x64 load configuration as Windows 10 SDKs lay it out (0x118 bytes); the linker fills the
// image's load configuration entry from the symbol _load_config_used, taking the size from its first field (the
// toolchain's ld 2.40 does not yet: cmake/SetLoadConfigEntry.sh fills it after the link).
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace {

struct LoadConfig64 {
    std::uint32_t Size;
    std::uint32_t TimeDateStamp;
    std::uint16_t MajorVersion;
    std::uint16_t MinorVersion;
    std::uint32_t GlobalFlagsClear;
    std::uint32_t GlobalFlagsSet;
    std::uint32_t CriticalSectionDefaultTimeout;
    std::uint64_t DeCommitFreeBlockThreshold;
    std::uint64_t DeCommitTotalFreeThreshold;
    std::uint64_t LockPrefixTable;
    std::uint64_t MaximumAllocationSize;
    std::uint64_t VirtualMemoryThreshold;
    std::uint64_t ProcessAffinityMask;
    std::uint32_t ProcessHeapFlags;
    std::uint16_t CSDVersion;
    std::uint16_t DependentLoadFlags;
    std::uint64_t EditList;
    std::uint64_t SecurityCookie; // none: the stack protector keeps its own guard value
    std::uint64_t SEHandlerTable;
    std::uint64_t SEHandlerCount;
    std::uint64_t GuardCFCheckFunctionPointer;
    std::uint64_t GuardCFDispatchFunctionPointer;
    std::uint64_t GuardCFFunctionTable;
    std::uint64_t GuardCFFunctionCount;
    std::uint32_t GuardFlags;
    std::uint16_t CodeIntegrityFlags;
    std::uint16_t CodeIntegrityCatalog;
    std::uint32_t CodeIntegrityCatalogOffset;
    std::uint32_t CodeIntegrityReserved;
    std::uint64_t GuardAddressTakenIatEntryTable;
    std::uint64_t GuardAddressTakenIatEntryCount;
    std::uint64_t GuardLongJumpTargetTable;
    std::uint64_t GuardLongJumpTargetCount;
    std::uint64_t DynamicValueRelocTable;
    std::uint64_t CHPEMetadataPointer;
    std::uint64_t GuardRFFailureRoutine;
    std::uint64_t GuardRFFailureRoutineFunctionPointer;
    std::uint32_t DynamicValueRelocTableOffset;
    std::uint16_t DynamicValueRelocTableSection;
    std::uint16_t Reserved2;
    std::uint64_t GuardRFVerifyStackPointerFunctionPointer;
    std::uint32_t HotPatchTableOffset;
    std::uint32_t Reserved3;
    std::uint64_t EnclaveConfigurationPointer;
    std::uint64_t VolatileMetadataPointer;
    std::uint64_t GuardEHContinuationTable;
    std::uint64_t GuardEHContinuationCount;
};

// The documented offsets of the fields that matter here.
static_assert(offsetof(LoadConfig64, DependentLoadFlags) == 0x4E);
static_assert(offsetof(LoadConfig64, SecurityCookie) == 0x58);
static_assert(offsetof(LoadConfig64, GuardFlags) == 0x90);
static_assert(sizeof(LoadConfig64) == 0x118);

constexpr LoadConfig64 ProgramLoadConfig() {
    LoadConfig64 config{};
    config.Size = sizeof(LoadConfig64);
    config.DependentLoadFlags = LOAD_LIBRARY_SEARCH_SYSTEM32;
    return config;
}

} // namespace

// "used" keeps it through the removal of unused sections; nothing refers to it but the image's header.
extern "C" __attribute__((used)) const LoadConfig64 _load_config_used = ProgramLoadConfig();
