// CThumbLoading: the thumbnail browser's loading of thumbnails: the slots
// that cache them and two loader threads that decode the slots' jobs side by
// side (decoding is most of a thumbnail's time; the slots give each job to
// one loader). After each thumbnail a loader repaints the window given to
// Start, and when a loader's thread ends that window gets WM_WORKER_ENDED,
// on which it calls SeeToEndedLoaders. Start, Stop and SeeToEndedLoaders
// run on the UI thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>

#include "browser/ThumbSlots.h"
#include "browser/WorkerThread.h"
#include "imaging/RasterImage.h"

class CThumbLoading;

// One loader: a thread running the loading loop over the slots.
class CThumbLoader : public CWorkerThread {
public:
    explicit CThumbLoader(CThumbLoading& loading) : m_loading(loading) {}
    ~CThumbLoader() override { WaitForEnd(); }

    // The job in hand; after the thread died, the one it died in.
    const ThumbJob& GetJob() const { return m_job; }

protected:
    void Run() override;
    void OnStopRequested() override;

private:
    CThumbLoading& m_loading;
    ThumbJob m_job;
};

class CThumbLoading {
public:
    virtual ~CThumbLoading() = default;

    // The thumbnail cache: requests, painting, and for measuring it.
    ThumbSlots<CRasterImage>& GetSlots() { return m_slots; }
    // Starts the loaders that do not run; each repaints repaintWindow after
    // every thumbnail.
    void Start(HWND repaintWindow);
    // Forgets the window and stops both loaders.
    void Stop();
    // A loader that died in a thumbnail leaves that file the failure image
    // and is started again for the others.
    void SeeToEndedLoaders();

protected:
    // The decoding of one job: the fitted thumbnail or the failure image
    // (virtual for tests, whose loaders can die in it).
    virtual std::unique_ptr<CRasterImage> LoadThumbnail(const ThumbJob& job);

private:
    friend class CThumbLoader;
    // A loader's loop until stop is set: slot jobs decoded, kept, repainted.
    void Run(const std::atomic<bool>& stop, ThumbJob& job);
    // Grey with a red cross and "File Corrupted": a file that cannot be read.
    static std::unique_ptr<CRasterImage> FailureImage(const ThumbJob& job);

    ThumbSlots<CRasterImage> m_slots;
    // Set before the loaders start and cleared before they stop.
    std::atomic<HWND> m_repaintWindow{nullptr};
    // Last, so that they end before anything their loop uses goes.
    CThumbLoader m_loaders[2] = {CThumbLoader(*this), CThumbLoader(*this)};
};
