/*
 * The body is moved into the object and CreateThread receives its address, so it has to stay in
 * place until Join. The destructor calls Join before the member goes.
 */
#include "win32_thread.h"

#include <windows.h>

namespace vt_test {

namespace {

DWORD WINAPI RunBody(void* body)
{
    (*static_cast<std::function<void()>*>(body))();
    return 0;
}

}  // namespace

Win32Thread::Win32Thread(std::function<void()> body) : m_body(std::move(body))
{
    m_thread = CreateThread(nullptr, 0, RunBody, &m_body, 0, nullptr);
}

Win32Thread::~Win32Thread()
{
    Join();
}

void Win32Thread::Join()
{
    if (!m_thread)
        return;
    // The wait comes before the close; afterwards the handle is null, so a second Join or the
    // destructor does nothing.
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
}

}  // namespace vt_test
