#include "WorkerTeam.h"

#include <system_error>

CWorkerTeam::CWorkerTeam(int size)
{
    // A thread the system refuses makes the team smaller, not the work fail.
    for (int member = 1; member < size; ++member) {
        try {
            m_threads.emplace_back([this, member] { MemberLoop(member); });
        } catch (const std::system_error&) {
            break;
        }
    }
    m_size = static_cast<int>(m_threads.size()) + 1;
}

CWorkerTeam::~CWorkerTeam()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_start.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void CWorkerTeam::TakeItems(int member)
{
    for (int item = m_next.fetch_add(1); item < m_count; item = m_next.fetch_add(1))
        (*m_work)(item, member);
}

void CWorkerTeam::MemberLoop(int member)
{
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_start.wait(lock, [&] { return m_stop || m_generation != seen; });
            if (m_stop)
                return;
            seen = m_generation;
        }
        TakeItems(member);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (--m_busy == 0)
                m_done.notify_one();
        }
    }
}

void CWorkerTeam::Run(int count, const std::function<void(int item, int member)>& work)
{
    if (count <= 0)
        return;
    if (m_threads.empty() || count == 1) {
        for (int item = 0; item < count; ++item)
            work(item, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_work = &work;
        m_count = count;
        m_next.store(0);
        m_busy = static_cast<int>(m_threads.size());
        ++m_generation;
    }
    m_start.notify_all();
    TakeItems(0);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [&] { return m_busy == 0; });
    m_work = nullptr;
}
