// The thumbnail cache that a browser's painting and its loader thread share:
// 200 slots, each a file path with its thumbnail, found by path and reused
// in ring order. Portable code (no Win32), so its tests also run natively
// under ThreadSanitizer; Image is the picture type (CRasterImage in the
// program).
//
// The protocol, all slot state behind one lock:
// - painting clears every requested flag (BeginPaint), requests the files of
//   the cells it draws (Use, Request) and signals the loaders at its end
//   (EndPaint), so a loader asleep mid-paint still wakes;
// - a loader takes a job: a copy of a wanted slot's path, the slot's
//   generation and the thumbnail size of that moment, and marks the slot
//   taken so that the other loaders pass it by; it decodes into an image of
//   its own and stores it only if the slot still holds that generation, so a
//   thumbnail never lands under another file's name and clearing slots never
//   frees pixels a loader is writing;
// - a loader with nothing to do sleeps on the table's event instead of
//   passing over the slots again.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// One cached thumbnail.
template <class Image>
struct ThumbSlot {
    std::string path;                  // empty: the slot is free
    std::unique_ptr<Image> thumbnail;  // the fitted thumbnail or the failure image
    bool loaded = false;               // the thumbnail is that of path
    bool requested = false;            // the last paint drew a cell for path
    bool taken = false;                // a loader is making this path's thumbnail
    unsigned generation = 0;           // changes whenever path does
};

// What a loader is asked to load.
struct ThumbJob {
    int slot = -1;
    unsigned generation = 0;
    std::string path;
    int width = 1;   // the box the thumbnail must fit, each side at least 1
    int height = 1;
};

enum class ThumbState { Missing, Loading, Loaded };

template <class Image>
class ThumbSlots {
public:
    static constexpr int kCount = 200;

    ThumbSlots() : m_slots(kCount) {}

    // UI thread. The box thumbnails are fitted into; sizes below 1 become 1.
    void SetThumbSize(int width, int height)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_width = width < 1 ? 1 : width;
        m_height = height < 1 ? 1 : height;
    }

    // Start of a paint: no file is wanted until a cell asks for it again.
    void BeginPaint()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (ThumbSlot<Image>& s : m_slots)
            s.requested = false;
    }

    // End of a paint: wakes the loaders.
    void EndPaint() { Wake(); }

    // Asks for path's thumbnail: its slot is marked wanted, or, when it has
    // none, the slot at the ring cursor takes it (the old thumbnail stays
    // until the loader replaces it).
    void Request(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (ThumbSlot<Image>* s = Find(path)) {
            s->requested = true;
            return;
        }
        if (m_cursor >= kCount)
            m_cursor = 0;
        ThumbSlot<Image>& s = m_slots[size_t(m_cursor)];
        s.path = path;
        s.loaded = false;
        s.requested = true;
        s.taken = false;
        ++s.generation;
        m_cursor = (m_cursor + 1) % kCount;
    }

    // Painting's look-up: marks path's slot wanted and, when its thumbnail
    // is loaded, calls draw(const Image*) with it (null for a slot loaded
    // without pixels) while the loaders cannot touch it. Missing: no slot
    // holds path (nothing is requested).
    template <class Draw>
    ThumbState Use(const std::string& path, Draw&& draw)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ThumbSlot<Image>* s = Find(path);
        if (!s)
            return ThumbState::Missing;
        s->requested = true;
        if (!s->loaded)
            return ThumbState::Loading;
        draw(static_cast<const Image*>(s->thumbnail.get()));
        return ThumbState::Loaded;
    }

    // Drops every cached thumbnail.
    void Clear()
    {
        std::vector<std::unique_ptr<Image>> dropped;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (ThumbSlot<Image>& s : m_slots) {
                s.path.clear();
                s.loaded = s.requested = s.taken = false;
                ++s.generation;
                dropped.push_back(std::move(s.thumbnail));
            }
        }
    }

    // Loader thread: waits until a slot wants loading and no other loader
    // has taken it (true, with its job) or stop is set (false). Slots are
    // taken from the last to the first.
    bool WaitForJob(ThumbJob& job, const std::atomic<bool>& stop)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (stop)
                return false;
            for (int i = kCount - 1; i >= 0; --i) {
                ThumbSlot<Image>& s = m_slots[size_t(i)];
                if (!s.path.empty() && !s.loaded && s.requested && !s.taken) {
                    s.taken = true;
                    job.slot = i;
                    job.generation = s.generation;
                    job.path = s.path;
                    job.width = m_width;
                    job.height = m_height;
                    return true;
                }
            }
            if (m_signalled) {
                m_signalled = false;
                continue;
            }
            m_event.wait(lock);
        }
    }

    // Loader thread: keeps the thumbnail when the job's slot still holds
    // the job's file; true when it did.
    bool Store(const ThumbJob& job, std::unique_ptr<Image> thumbnail)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ThumbSlot<Image>& s = m_slots[size_t(job.slot)];
        if (s.generation != job.generation)
            return false;
        std::swap(s.thumbnail, thumbnail);
        s.loaded = true;
        s.taken = false;
        return true;
    }

    // After the loader that took job died making its thumbnail: the slot,
    // while it still waits for that job, takes failure as its thumbnail, so
    // that no loader takes the file again. True when it did.
    bool Abandon(const ThumbJob& job, std::unique_ptr<Image> failure)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (job.slot < 0 || job.slot >= kCount)
            return false;
        ThumbSlot<Image>& s = m_slots[size_t(job.slot)];
        if (s.generation != job.generation || !s.taken)
            return false;
        std::swap(s.thumbnail, failure);
        s.loaded = true;
        s.taken = false;
        return true;
    }

    // Wakes the loaders (end of paint, or to see their stop flag).
    void Wake()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_signalled = true;
        }
        m_event.notify_all();
    }

    // How many slots the last paint wanted that are not loaded yet.
    int PendingCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int pending = 0;
        for (const ThumbSlot<Image>& s : m_slots)
            pending += !s.path.empty() && s.requested && !s.loaded;
        return pending;
    }

    // Calls visit(const Image&) for every thumbnail held.
    template <class Visit>
    void ForEachThumbnail(Visit&& visit)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const ThumbSlot<Image>& s : m_slots)
            if (s.thumbnail)
                visit(static_cast<const Image&>(*s.thumbnail));
    }

    // The path of a slot, for tests and diagnostics.
    std::string PathOf(int slot)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_slots[size_t(slot)].path;
    }

private:
    ThumbSlot<Image>* Find(const std::string& path)
    {
        for (ThumbSlot<Image>& s : m_slots)
            if (!s.path.empty() && s.path == path)
                return &s;
        return nullptr;
    }

    std::mutex m_mutex;
    std::condition_variable m_event;
    bool m_signalled = false;
    std::vector<ThumbSlot<Image>> m_slots;
    int m_cursor = 0;
    int m_width = 100;
    int m_height = 100;
};

// A loader's whole run: takes jobs until stop is set; decode(job) makes the
// thumbnail (a failure image included; never null), and loaded() is called
// after each thumbnail kept, unless a stop was asked for meanwhile. job is
// the loader's own: it holds the job in hand, for Abandon when the loader
// dies in it.
template <class Image, class Decode, class Loaded>
void RunThumbLoader(ThumbSlots<Image>& slots, const std::atomic<bool>& stop, ThumbJob& job, Decode&& decode,
                    Loaded&& loaded)
{
    while (slots.WaitForJob(job, stop)) {
        std::unique_ptr<Image> thumbnail = decode(job);
        if (slots.Store(job, std::move(thumbnail)) && !stop)
            loaded();
    }
}
