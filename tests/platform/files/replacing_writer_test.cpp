// Files that replace their targets only once complete, through both doors
// the program writes by: the image kit's Destination and the framework's
// CReplacingFile with an archive over it. The side file reaches the disk
// before it replaces the target, stays locked against writers of other Wine
// prefixes while it is written, is never one another writer already holds,
// and a write that failed is never committed.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gtest_wine.h"
#include "imagekit.h"
#include "import_hook.h"
#include "file_size_limit.h"
#include "kit_fixtures.h"
#include "linux_files.h"
#include "platform/framework/archive.h"
#include "platform/framework/replacing_file.h"
#include "test_paths.h"

using kit_test::Bytes;

namespace {

// One file being written through one of the doors.
class Writing {
public:
    virtual ~Writing() = default;
    virtual bool Write(const Bytes& bytes) = 0;
    virtual bool Commit() = 0;
};

class KitWriting : public Writing {
public:
    explicit KitWriting(std::unique_ptr<imagekit::Destination> d) : m_destination(std::move(d)) {}
    bool Write(const Bytes& bytes) override { return m_destination->Write(bytes); }
    bool Commit() override { return m_destination->Commit(); }

private:
    std::unique_ptr<imagekit::Destination> m_destination;
};

// As the preset and favourites files are written: an archive over the file,
// closed before the file.
class ArchiveWriting : public Writing {
public:
    explicit ArchiveWriting(const std::string& target) : m_archive(&m_file, CArchive::store, 4096)
    {
        m_open = m_file.Open(target.c_str()) != FALSE;
    }
    bool IsOpen() const { return m_open; }
    bool Write(const Bytes& bytes) override
    {
        m_archive.Write(bytes.data(), UINT(bytes.size()));
        return true;
    }
    bool Commit() override
    {
        try {
            m_archive.Close();
            m_file.Close();
        } catch (CException* e) {
            e->Delete();
            return false;
        }
        return true;
    }

private:
    CReplacingFile m_file;
    CArchive m_archive;
    bool m_open = false;
};

struct Door {
    const char* name;
    std::function<std::unique_ptr<Writing>(const std::string& target)> open;  // null when it cannot
};

const Door kDoors[] = {
    {"image kit destination",
     [](const std::string& target) -> std::unique_ptr<Writing> {
         std::unique_ptr<imagekit::Destination> d = imagekit::Destination::Create(target.c_str());
         return d ? std::make_unique<KitWriting>(std::move(d)) : nullptr;
     }},
    {"framework replacing file",
     [](const std::string& target) -> std::unique_ptr<Writing> {
         auto writing = std::make_unique<ArchiveWriting>(target);
         return writing->IsOpen() ? std::move(writing) : nullptr;
     }},
};

Bytes ReadBytes(const std::string& unixPath)
{
    Bytes bytes;
    FILE* f = std::fopen(unixPath.c_str(), "rb");
    if (!f)
        return bytes;
    for (int c; (c = std::fgetc(f)) != EOF;)
        bytes.push_back(std::uint8_t(c));
    std::fclose(f);
    return bytes;
}

// What a file is on disk: its volume and index, and its size.
struct FileState {
    DWORD volume = 0, indexHigh = 0, indexLow = 0;
    LONGLONG size = -1;
    bool operator==(const FileState& o) const
    {
        return volume == o.volume && indexHigh == o.indexHigh && indexLow == o.indexLow && size == o.size;
    }
};

FileState StateOf(HANDLE file)
{
    FileState state;
    BY_HANDLE_FILE_INFORMATION info;
    LARGE_INTEGER size;
    if (GetFileInformationByHandle(file, &info) && GetFileSizeEx(file, &size)) {
        state.volume = info.dwVolumeSerialNumber;
        state.indexHigh = info.nFileIndexHigh;
        state.indexLow = info.nFileIndexLow;
        state.size = size.QuadPart;
    }
    return state;
}

// Flushes and renames as the code under test makes them: each rename's
// source is looked at just before it happens.
struct FlushWatch {
    std::vector<FileState> flushed;
    int renames = 0;
    int renamesUnflushed = 0;
};
FlushWatch* g_watch = nullptr;
vt_test::ImportHook* g_flushHook = nullptr;
vt_test::ImportHook* g_moveHook = nullptr;

BOOL WINAPI WatchedFlush(HANDLE file)
{
    const BOOL ok = g_flushHook->Original<BOOL(WINAPI*)(HANDLE)>()(file);
    if (ok)
        g_watch->flushed.push_back(StateOf(file));
    return ok;
}

BOOL WINAPI WatchedMove(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    // Attributes only: no access that the writer's sharing would refuse.
    HANDLE source = CreateFileW(from, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    const FileState state = StateOf(source);
    if (source != INVALID_HANDLE_VALUE)
        CloseHandle(source);
    ++g_watch->renames;
    bool flushed = false;
    for (const FileState& f : g_watch->flushed)
        flushed = flushed || f == state;
    g_watch->renamesUnflushed += !flushed;
    return g_moveHook->Original<BOOL(WINAPI*)(LPCWSTR, LPCWSTR, DWORD)>()(from, to, flags);
}

// The random numbers of side file names, in an order a test gives.
std::vector<unsigned> g_numbers;
vt_test::ImportHook* g_randomHook = nullptr;

BOOLEAN WINAPI ScriptedRandom(PVOID buffer, ULONG length)
{
    if (g_numbers.empty() || length != sizeof(unsigned))
        return g_randomHook->Original<BOOLEAN(WINAPI*)(PVOID, ULONG)>()(buffer, length);
    *static_cast<unsigned*>(buffer) = g_numbers.front();
    g_numbers.erase(g_numbers.begin());
    return TRUE;
}

}  // namespace

// The side file's bytes are on the disk, as many as it will hold, before
// the rename makes it the target: otherwise a crash of the machine right
// after a save can leave the user's file empty.
TEST(ReplacingWriter, TheSideFileReachesTheDiskBeforeItReplacesTheTarget)
{
    vt_test::ScratchDir dir;
    FlushWatch watch;
    g_watch = &watch;
    vt_test::ImportHook flush("FlushFileBuffers", reinterpret_cast<FARPROC>(&WatchedFlush));
    vt_test::ImportHook move("MoveFileExW", reinterpret_cast<FARPROC>(&WatchedMove));
    g_flushHook = &flush;
    g_moveHook = &move;
    ASSERT_TRUE(flush.Active() && move.Active());
    const Bytes content(20000, 'n');
    for (const Door& door : kDoors) {
        SCOPED_TRACE(door.name);
        watch = FlushWatch();
        const std::string target = dir.Path("flushed.bin");
        ASSERT_TRUE(kit_test::WriteFileBytes(target, {'o', 'l', 'd'}));
        std::unique_ptr<Writing> w = door.open(target);
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->Write(content));
        ASSERT_TRUE(w->Commit());
        EXPECT_EQ(ReadBytes(dir.UnixPath("flushed.bin")), content);
        EXPECT_EQ(watch.renames, 1);
        EXPECT_EQ(watch.renamesUnflushed, 0);
    }
    g_watch = nullptr;
}

// A writer in another Wine prefix shares no open files with this one: only
// the lock keeps its clean-up from taking a side file that is being written.
TEST(ReplacingWriter, ASideFileIsLockedAgainstOtherPrefixesWhileItIsWritten)
{
    vt_test::ScratchDir dir;
    for (const Door& door : kDoors) {
        SCOPED_TRACE(door.name);
        const std::string target = dir.Path("locked.bin");
        std::unique_ptr<Writing> w = door.open(target);
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->Write(Bytes(5000, 'w')));
        const std::vector<std::string> sides = vt_test::NamesLike(dir.Path(), "locked.bin.*.part");
        ASSERT_EQ(sides.size(), 1u);
        const int lock = vt_test::LinuxLockWhole(dir.UnixPath(sides[0]));
        EXPECT_LT(lock, 0) << "another prefix could take " << sides[0];
        if (lock >= 0)
            vt_test::LinuxUnlock(lock);
        ASSERT_TRUE(w->Commit());
        EXPECT_EQ(vt_test::LinuxFileSize(dir.UnixPath("locked.bin")), 5000);
    }
}

// The name a writer draws first may be one another writer holds: the same
// process id in another prefix, or a writer of this program that drew the
// same number. That writer's file is left as it was, and this one writes
// under another name.
TEST(ReplacingWriter, ASideFileAnotherWriterHoldsIsNeverTaken)
{
    vt_test::ScratchDir dir;
    vt_test::ImportHook random("SystemFunction036", reinterpret_cast<FARPROC>(&ScriptedRandom));
    g_randomHook = &random;
    ASSERT_TRUE(random.Active());
    const std::string target = dir.Path("shared.bin");
    const std::string taken = "shared.bin." + std::to_string(GetCurrentProcessId()) + "-7.part";
    const Bytes theirs = {'t', 'h', 'e', 'i', 'r', 's'};

    // Each holder starts to write the taken name and gives back what ends it.
    const struct {
        const char* name;
        std::function<std::function<void()>()> hold;
    } holders[] = {
        {"a writer of this program",
         [&] {
             g_numbers = {7};
             auto first = std::make_shared<std::unique_ptr<imagekit::Destination>>(
                 imagekit::Destination::Create(target.c_str()));
             EXPECT_TRUE(*first && (*first)->Write(theirs));
             return std::function<void()>([first] { first->reset(); });
         }},
        {"a writer in another prefix",
         [&] {
             EXPECT_TRUE(kit_test::WriteFileBytes(dir.Path(taken), theirs));
             const int lock = vt_test::LinuxLockWhole(dir.UnixPath(taken));
             EXPECT_GE(lock, 0);
             return std::function<void()>([&, lock] {
                 vt_test::LinuxUnlock(lock);
                 DeleteFileA(dir.Path(taken).c_str());
             });
         }},
    };
    for (const auto& holder : holders) {
        for (const Door& door : kDoors) {
            SCOPED_TRACE(std::string(holder.name) + ", " + door.name);
            const std::function<void()> release = holder.hold();
            // Sizes only: opening the file here would drop this process's
            // lock, which stands for the other prefix's.
            ASSERT_EQ(vt_test::LinuxFileSize(dir.UnixPath(taken)), std::int64_t(theirs.size()));
            g_numbers = {7, 8};
            std::unique_ptr<Writing> w = door.open(target);
            EXPECT_TRUE(w);
            if (w) {
                EXPECT_TRUE(w->Write({'m', 'i', 'n', 'e'}));
                EXPECT_EQ(vt_test::LinuxFileSize(dir.UnixPath(taken)), std::int64_t(theirs.size()));
                EXPECT_TRUE(w->Commit());
                EXPECT_EQ(ReadBytes(dir.UnixPath("shared.bin")), Bytes({'m', 'i', 'n', 'e'}));
            }
            EXPECT_EQ(vt_test::LinuxFileSize(dir.UnixPath(taken)), std::int64_t(theirs.size()));
            release();
            g_numbers.clear();
        }
    }
}

// A write that failed part-way (here, a full disk) leaves the destination
// failed: a later write that would fit does not mend it, the commit fails,
// and the target and folder stay as they were.
TEST(ReplacingWriter, ADestinationWhoseWriteFailedIsNeverCommitted)
{
    vt_test::ScratchDir dir;
    const std::string target = dir.Path("whole.bin");
    const Bytes old = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
    ASSERT_TRUE(kit_test::WriteFileBytes(target, old));
    std::unique_ptr<imagekit::Destination> d = imagekit::Destination::Create(target.c_str());
    ASSERT_TRUE(d);
    {
        vt_test::FileSizeLimit full(1000);
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(d->Write(Bytes(4000, 'x')));
    }
    EXPECT_FALSE(d->Write({'y'}));
    EXPECT_FALSE(d->Commit());
    EXPECT_EQ(imagekit::GetLastKitError(), imagekit::KitWriteFailed);
    EXPECT_EQ(ReadBytes(dir.UnixPath("whole.bin")), old);
    EXPECT_TRUE(vt_test::NamesLike(dir.Path(), "*.part").empty());
}
