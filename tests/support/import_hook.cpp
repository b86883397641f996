#include "import_hook.h"

#include <cstring>

namespace vt_test {

namespace {

// The import table slot of function in this program's module; null when it
// imports no such function.
FARPROC* FindSlot(const char* function)
{
    BYTE* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress)
        return nullptr;
    // The descriptor list ends with an entry whose Name is zero.
    for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); module->Name;
         ++module) {
        // The name list and the slot list run in step: entry k of the names describes the function
        // whose address sits in entry k of the slots.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
            base + (module->OriginalFirstThunk ? module->OriginalFirstThunk : module->FirstThunk));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // Imports by ordinal have no name to compare, so they are skipped.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                return reinterpret_cast<FARPROC*>(&slots->u1.Function);
        }
    }
    return nullptr;
}

void Store(FARPROC* slot, FARPROC value)
{
    DWORD protection = 0;
    // The slot's page is made writable only for the store; the first call saves its protection and
    // the second call restores it.
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

}  // namespace

ImportHook::ImportHook(const char* function, FARPROC replacement) : m_slot(FindSlot(function))
{
    // With no such import, m_slot stays null, Active() is false and the destructor writes nothing.
    if (!m_slot)
        return;
    m_original = *m_slot;
    Store(m_slot, replacement);
}

ImportHook::~ImportHook()
{
    if (m_slot)
        Store(m_slot, m_original);
}

}  // namespace vt_test
