#include "file_size_limit.h"

#include <csignal>

#include <sys/resource.h>

namespace vt_test {

FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    // Past the limit a write fails with EFBIG, and the signal that comes
    // with it, which would end the process, is ignored.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    Set(RLIMIT_FSIZE, bytes);
}

FileSizeLimit::~FileSizeLimit()
{
    Lift();
    std::signal(SIGXFSZ, m_previousHandler == SIG_ERR ? SIG_DFL : m_previousHandler);
}

}  // namespace vt_test
