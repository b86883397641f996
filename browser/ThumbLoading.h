// CThumbLoading: the thumbnail browser's loading of thumbnails: the slots
// that cache them and two loader threads that decode the slots' jobs side by
// side (decoding is most of a thumbnail's time; the slots give each job to
// one loader). After each thumbnail a loader repaints the window given to
// Start. Start and Stop run on the UI thread.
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

protected:
    void Run() override;
    void OnStopRequested() override;

private:
    CThumbLoading& m_loading;
};

class CThumbLoading {
public:
    // The thumbnail cache: requests, painting, and for measuring it.
    ThumbSlots<CRasterImage>& GetSlots() { return m_slots; }
    // Starts the loaders that do not run; each repaints repaintWindow after
    // every thumbnail.
    void Start(HWND repaintWindow);
    // Forgets the window and stops both loaders.
    void Stop();

private:
    friend class CThumbLoader;
    // A loader's loop until stop is set: slot jobs decoded, kept, repainted.
    void Run(const std::atomic<bool>& stop);
    // The decoding of one job: the fitted thumbnail or the failure image.
    static std::unique_ptr<CRasterImage> LoadThumbnail(const ThumbJob& job);

    ThumbSlots<CRasterImage> m_slots;
    // Set before the loaders start and cleared before they stop.
    std::atomic<HWND> m_repaintWindow{nullptr};
    // Last, so that they end before anything their loop uses goes.
    CThumbLoader m_loaders[2] = {CThumbLoader(*this), CThumbLoader(*this)};
};
