// A fixed team of computing threads that share out numbered work items. The
// calling thread takes part; the other members are std::threads that run
// pixel loops only and never call Win32.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CWorkerTeam {
public:
    // size members in all, the caller included (at least 1; fewer when the
    // system cannot start more threads).
    explicit CWorkerTeam(int size);
    ~CWorkerTeam();
    CWorkerTeam(const CWorkerTeam&) = delete;
    CWorkerTeam& operator=(const CWorkerTeam&) = delete;

    int GetSize() const { return m_size; }

    // Calls work(item, member) for every item of 0..count-1 and returns when
    // all are done. Items are handed out in increasing order to whichever
    // member is free; member is 0 for the caller and 1..size-1 for the others.
    void Run(int count, const std::function<void(int item, int member)>& work);

private:
    void MemberLoop(int member);
    void TakeItems(int member);

    int m_size = 1;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_start;
    std::condition_variable m_done;
    const std::function<void(int, int)>* m_work = nullptr;
    int m_count = 0;
    std::atomic<int> m_next{0};
    unsigned m_generation = 0;
    int m_busy = 0;
    bool m_stop = false;
};
