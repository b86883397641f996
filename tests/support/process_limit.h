// A soft resource limit of the test process, set for the life of an object
// and put back when it goes; the base of the tests' memory and file-size
// limits. Compiled without the Windows macros (it calls setrlimit).
#pragma once

namespace vt_test {

class ProcessLimit {
public:
    ProcessLimit(const ProcessLimit&) = delete;
    ProcessLimit& operator=(const ProcessLimit&) = delete;

    // False when the limit could not be set.
    bool Active() const { return m_active; }

protected:
    ProcessLimit() = default;
    ~ProcessLimit() { Lift(); }

    // Sets the soft limit of resource (an RLIMIT_ value) to value.
    void Set(int resource, unsigned long long value);
    // Puts the limit back as it was before Set.
    void Lift();

private:
    int m_resource = 0;
    bool m_active = false;
    unsigned long long m_previous = 0;
};

}  // namespace vt_test
