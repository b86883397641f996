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

void CWorkerTeam::TakeItems(const Round& round, int member)
{
    std::uint64_t next = m_next.load();
    for (;;) {
        const std::uint64_t item = next & 0xffffffffu;
        if ((next >> 32) != round.number || item >= std::uint64_t(round.count))
            return;
        if (!m_next.compare_exchange_weak(next, next + 1))
            continue;
        (*round.work)(static_cast<int>(item), member);
        if (m_finished.fetch_add(1) + 1 == round.count) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done.notify_one();
        }
        next = m_next.load();
    }
}

void CWorkerTeam::MemberLoop(int member)
{
    std::uint32_t seen = 0;
    for (;;) {
        Round round;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_start.wait(lock, [&] { return m_stop || m_round.number != seen; });
            if (m_stop)
                return;
            round = m_round;
            seen = round.number;
        }
        TakeItems(round, member);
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
    Round round;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        round.number = m_round.number + 1;
        round.count = count;
        round.work = &work;
        m_round = round;
        m_finished.store(0);
        m_next.store(std::uint64_t(round.number) << 32);
    }
    m_start.notify_all();
    TakeItems(round, 0);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [&] { return m_finished.load() == count; });
}
