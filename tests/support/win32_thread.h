// A Win32 thread (CreateThread) running a function, for a test whose second
// thread must be one Wine knows of: one that makes a worker team, or one
// that stands for the program's batch worker. The destructor waits for it.
#pragma once

#include <functional>

namespace vt_test {

class Win32Thread {
public:
    explicit Win32Thread(std::function<void()> body);
    ~Win32Thread();
    Win32Thread(const Win32Thread&) = delete;
    Win32Thread& operator=(const Win32Thread&) = delete;

    // Whether the system started the thread.
    bool Started() const { return m_thread != nullptr; }
    // Waits until the function has returned.
    void Join();

private:
    std::function<void()> m_body;
    void* m_thread = nullptr;
};

}  // namespace vt_test
