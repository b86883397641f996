// A fixed team of computing threads that share out numbered work items. The
// calling thread takes part; the other members are Win32 threads that run
// pixel loops only. A team is made and destroyed on a Win32 thread; Run may
// be called from any thread.
//
// Shared(size) gives the process's one team of that size, started on first
// use and kept for the life of the process, so that runs of the tone engine
// do not start threads. Any number of threads may call Run on one team (the
// batch worker and the UI thread both do): the team serves one caller's
// round at a time and the others wait for their turn.
//
// Wine ends the members of every team with the process: ExitProcess ends
// each thread Wine knows of, without waiting for it, before the C library's
// exit runs the exit handlers and static destructors, which Wine gives a
// second before it kills the process. That exit therefore never waits for a
// member to get a processor or finish an item, and should Wine end the main
// thread in the middle of it (as it does when a static destructor still
// calls Wine), no member is left to keep the process alive. A round run
// after that finds no member to take items, and the caller runs them all.
//
// The constructor returns once every member holds the thread-local blocks
// of every module loaded so far (the C++ runtime's exception state among
// them), and Run gives the caller its own before a round, so that no member
// meets its first use of one inside a round that runs out of memory: the C
// library would end the process there.
//
// Between rounds the members spin for a short while before they sleep: the
// passes of one run follow each other within microseconds, and waking a
// sleeping thread costs more than a small pass.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

class CWorkerTeam {
public:
    // size members in all, the caller included (at least 1; fewer when the
    // system cannot start more threads).
    explicit CWorkerTeam(int size);
    ~CWorkerTeam();
    CWorkerTeam(const CWorkerTeam&) = delete;
    CWorkerTeam& operator=(const CWorkerTeam&) = delete;

    // The process's team of size members; never destroyed.
    static CWorkerTeam& Shared(int size);

    int GetSize() const { return m_size; }

    // Calls work(item, member) for every item of 0..count-1 and returns when
    // all are done. Items are handed out in increasing order to whichever
    // member is free; member is 0 for the caller and 1..size-1 for the others.
    // A member that wakes late finds the items taken and is not waited for.
    // When an item throws (std::bad_alloc, the framework's memory exception),
    // the items not yet begun are skipped, the round ends once the running
    // ones are done, and Run throws the first such exception on the caller.
    void Run(int count, const std::function<void(int item, int member)>& work);

private:
    // One round of Run: what members need to take part in it.
    struct Round {
        std::uint32_t number = 0;
        int count = 0;
        const std::function<void(int, int)>* work = nullptr;
    };

    // Where a member's thread begins (in the source, which sees the Win32
    // declarations).
    struct MemberThread;
    void MemberLoop();
    // Runs one item; an exception is kept for the caller and ends the round's
    // work.
    void RunItem(const Round& round, int item, int member);
    // Waits until the round number differs from seen (or the team stops);
    // false when the team stops.
    bool WaitForRound(std::uint32_t seen, Round& round);
    // Takes and runs items of the round until none is left.
    void TakeItems(const Round& round, int member);

    int m_size = 1;
    // The members' thread handles.
    std::vector<void*> m_threads;
    // Held by the caller for a whole round: one caller at a time.
    std::mutex m_turn;
    std::mutex m_mutex;
    std::condition_variable m_done;
    Round m_round;
    // The current round's number, read by members without the lock; the
    // futex that sleeping members wait on (changed once more at the stop).
    std::atomic<std::uint32_t> m_published{0};
    // Members asleep on m_published; the caller wakes them only when there
    // are any.
    std::atomic<int> m_sleepers{0};
    // Members that have started and been given their thread-local blocks
    // (under m_mutex, announced on m_done); each takes its number from it.
    int m_ready = 0;
    // Round number in the high half, next item in the low half: an item is
    // taken only while the round is still the one its member woke for.
    std::atomic<std::uint64_t> m_next{0};
    std::atomic<int> m_finished{0};
    // The round's first exception (under m_mutex), and whether there is one.
    std::exception_ptr m_error;
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_stop{false};
};
