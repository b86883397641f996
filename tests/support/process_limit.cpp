/*
 * Set saves the soft limit it replaces, and Lift restores it only if Set succeeded; the hard limit
 * passes through unchanged.
 */
#include "process_limit.h"

#include <sys/resource.h>

namespace vt_test {

void ProcessLimit::Set(int resource, unsigned long long value)
{
    rlimit limit;
    if (getrlimit(resource, &limit) != 0)
        return;
    m_resource = resource;
    m_previous = limit.rlim_cur;
    limit.rlim_cur = rlim_t(value);
    // A value above the hard limit makes setrlimit fail, which leaves Active() false.
    m_active = setrlimit(resource, &limit) == 0;
}

void ProcessLimit::Lift()
{
    rlimit limit;
    if (m_active && getrlimit(m_resource, &limit) == 0) {
        limit.rlim_cur = rlim_t(m_previous);
        setrlimit(m_resource, &limit);
    }
    m_active = false;
}

}  // namespace vt_test
