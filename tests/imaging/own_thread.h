// A body of test code run on a Windows thread of its own, one Wine knows
// of: the raw decoder front end needs one (each thread that calls it has a
// helper of its own, ended with the thread), and so does a thread that makes
// a worker team or stands for the program's batch worker.
#pragma once

#include <windows.h>

#include <functional>

namespace vt_test {

class OwnThread {
public:
    explicit OwnThread(std::function<void()> body) : body_(std::move(body))
    {
        thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    }
    // Waits until the body has returned and the thread has ended.
    ~OwnThread()
    {
        if (thread_) {
            WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
        }
    }
    OwnThread(const OwnThread&) = delete;
    OwnThread& operator=(const OwnThread&) = delete;

    bool Started() const { return thread_ != nullptr; }
    // Whether the thread has not yet ended.
    bool Running() const { return thread_ && WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT; }

private:
    static DWORD WINAPI Run(LPVOID self)
    {
        static_cast<OwnThread*>(self)->body_();
        return 0;
    }

    std::function<void()> body_;
    HANDLE thread_ = nullptr;
};

// Runs body on a thread of its own, which has ended on return.
inline void OnItsOwnThread(std::function<void()> body)
{
    OwnThread thread(std::move(body));
}

}  // namespace vt_test
