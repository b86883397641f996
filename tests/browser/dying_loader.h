// A thumbnail loader (the film strip's or the browser's) whose thread dies in
// the thumbnail of any file whose name holds "Dies": by ExitThread, or by an
// exception escaping the load.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

template <class Loader>
class DyingLoader : public Loader {
public:
    explicit DyingLoader(bool exitThread) : m_exitThread(exitThread) {}
    std::atomic<int> deaths{0};

protected:
    std::unique_ptr<CRasterImage> LoadThumbnail(const ThumbJob& job) override
    {
        if (job.path.find("Dies") != std::string::npos) {
            ++deaths;
            if (m_exitThread)
                ExitThread(3);
            throw std::runtime_error("a decoder failed");
        }
        return Loader::LoadThumbnail(job);
    }

private:
    bool m_exitThread;
};
