#include "file_size_limit.h"

#include <csignal>

#include <sys/resource.h>

namespace vt_test {

FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    // Past the limit a write fails with EFBIG, and the signal that comes
    // with it, which would end the process, is ignored.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_previous = limit.rlim_cur;
    limit.rlim_cur = rlim_t(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit;
    if (m_active && getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = rlim_t(m_previous);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::signal(SIGXFSZ, m_previousHandler == SIG_ERR ? SIG_DFL : m_previousHandler);
}

}  // namespace vt_test
