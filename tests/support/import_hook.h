// Stands a function of the test's own in for a Win32 function that this
// program imports, for every call the program's code makes through its
// import table (the slot the loader filled); the original is put back when
// the hook goes. For watching what the code under test asks of the system,
// and in what order, where nothing else shows it.
#pragma once

#include <windows.h>

namespace vt_test {

class ImportHook {
public:
    // function: the imported name ("FlushFileBuffers", "SystemFunction036").
    ImportHook(const char* function, FARPROC replacement);
    ~ImportHook();
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;

    // Whether the program imports the function and the stand-in is in place.
    bool Active() const { return m_slot != nullptr; }
    // The function the stand-in replaced, for it to call on.
    template <class Function>
    Function Original() const
    {
        return reinterpret_cast<Function>(m_original);
    }

private:
    FARPROC* m_slot = nullptr;
    FARPROC m_original = nullptr;
};

}  // namespace vt_test
