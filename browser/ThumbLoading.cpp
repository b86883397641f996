#include "browser/ThumbLoading.h"

#include "browser/ThumbnailImages.h"
#include "imagekit.h"

void CThumbLoader::Run()
{
    m_loading.Run(m_stop);
}

void CThumbLoader::OnStopRequested()
{
    m_loading.m_slots.Wake();
}

void CThumbLoading::Start(HWND repaintWindow)
{
    m_repaintWindow = repaintWindow;
    for (CThumbLoader& loader : m_loaders)
        if (!loader.IsRunning())
            loader.Start();
}

void CThumbLoading::Stop()
{
    m_repaintWindow = nullptr;
    for (CThumbLoader& loader : m_loaders)
        loader.Stop();
}

std::unique_ptr<CRasterImage> CThumbLoading::LoadThumbnail(const ThumbJob& job)
{
    auto thumb = std::make_unique<CRasterImage>();
    const int tw = job.width, th = job.height;
    const bool ok = LoadFittedThumbnail(job.path.c_str(), tw, th, tw, th, *thumb) != FALSE;
    if (!ok) {
        // The failure image: grey with a red cross, clipped to the image.
        thumb->FreePixels();
        if (thumb->Create(tw, th, 24) == ImageOk) {
            thumb->Fill(RGB(128, 128, 128));
            // Corner to corner, ending on the last pixel row and column.
            imagekit::DrawSolidLine(thumb->GetPixels(), tw, th, POINT{0, 0}, POINT{tw - 1, th - 1}, RGB(255, 0, 0));
            imagekit::DrawSolidLine(thumb->GetPixels(), tw, th, POINT{tw - 1, 0}, POINT{0, th - 1}, RGB(255, 0, 0));
            thumb->DrawText("File Corrupted", "Arial", 12, 10, 0, RGB(255, 255, 255));
        }
    }
    return thumb;
}

void CThumbLoading::Run(const std::atomic<bool>& stop)
{
    RunThumbLoader(m_slots, stop, &CThumbLoading::LoadThumbnail, [this] {
        if (HWND target = m_repaintWindow.load())
            ::InvalidateRect(target, nullptr, TRUE);
    });
}
