/*
 * Keeps the kit's per-thread state and a process-wide start count. The per-thread state holds the
 * last error, the JPEG scale, and pending JPEG comments, JPEG markers and PNG text entries.
 * Writers read the pending entries through the Pending accessors. Add calls append until the
 * matching Clear call; only ClearJpegText and ClearPngText empty the lists, which nothing outside
 * this file can modify.
 */
#include <atomic>

#include "imagekit.h"
#include "kit_internal.h"

namespace imagekit {

namespace {

// Wine's threads are native threads, so thread_local gives every
// CreateThread thread its own copy.
struct ThreadState {
    int lastError = KitOk;
    int jpegScale = 1;
    std::vector<std::string> jpegComments;
    std::vector<JpegMarker> jpegMarkers;
    std::vector<std::pair<std::string, std::string>> pngTexts;
};

// thread_local gives each thread its own error code and pending lists, so concurrent callers never
// see each other's values.
thread_local ThreadState t_state;
std::atomic<int> g_startCount{0};

}  // namespace

void Startup()
{
    // Startup and Shutdown calls nest: IsStarted stays true while Startup calls outnumber Shutdown
    // calls.
    ++g_startCount;
}

void Shutdown()
{
    // Extra Shutdown calls cannot drive the count below zero.
    if (g_startCount > 0)
        --g_startCount;
}

bool IsStarted()
{
    return g_startCount > 0;
}

bool SetKitError(int code)
{
    t_state.lastError = code;
    return code == KitOk;
}

int GetLastKitError()
{
    return t_state.lastError;
}

bool SetJpegScale(int scale)
{
    // Only the scales 1, 2, 4 and 8 are accepted; a rejected value leaves the previous scale in
    // place.
    if (scale != 1 && scale != 2 && scale != 4 && scale != 8)
        return SetKitError(KitBadArgument);
    t_state.jpegScale = scale;
    return SetKitError(KitOk);
}

int GetJpegScale()
{
    return t_state.jpegScale;
}

void AddJpegComment(const std::string& text)
{
    t_state.jpegComments.push_back(text);
}

void AddJpegMarker(int code, const std::vector<std::uint8_t>& bytes)
{
    t_state.jpegMarkers.push_back(JpegMarker{code, bytes});
}

void AddPngText(const std::string& keyword, const std::string& text)
{
    t_state.pngTexts.emplace_back(keyword, text);
}

void ClearJpegText()
{
    // Comments and markers are always cleared together.
    t_state.jpegComments.clear();
    t_state.jpegMarkers.clear();
}

void ClearPngText()
{
    t_state.pngTexts.clear();
}

const std::vector<std::string>& PendingJpegComments()
{
    return t_state.jpegComments;
}

const std::vector<JpegMarker>& PendingJpegMarkers()
{
    return t_state.jpegMarkers;
}

const std::vector<std::pair<std::string, std::string>>& PendingPngTexts()
{
    return t_state.pngTexts;
}

}  // namespace imagekit
