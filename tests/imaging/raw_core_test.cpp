// The raw decoder core (imaging/RawDecoderCore.h) and the raw helper over it,
// in a Linux program of its own: each decode runs in a process forked for
// it, as in the helper's worker, since a process decodes once. A file whose
// data cannot hold the pixels it declares is refused before the decode
// stage begins (its need is never told), through the helper too, whose
// processes then hold little memory; the need of a photo of more pixels
// than 32 bits count is worked out whole; a preview LibRaw would read as raw
// pixels is never read; and a process's second decode is refused.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "RawDecoderCore.h"
#include "RawHelper.h"
#include "dng_fixture.h"
#include "forked_process.h"

namespace {

using vt_test::DngData;
using vt_test::DngSpec;

// The out descriptor of the process a decode runs in, which the need notice
// writes to.
int g_out = -1;
// Decodes that would allocate more than this end their process when their
// need is told, before the decode stage allocates anything.
const std::size_t kNeedBudget = std::size_t(1) << 30;
const int kOverBudget = 93;

// What a decode in a process of its own told and gave.
struct Decode {
    int status = -1;
    bool noticed = false;
    rawcore::Need need;
    bool decoded = false;
    int width = 0, height = 0;
};

void TellTheNeed(const rawcore::Need& need)
{
    vt_test::Put(g_out, "N", 1);
    vt_test::Put(g_out, &need, sizeof need);
    if (need.bytes > kNeedBudget)
        _exit(kOverBudget);
}

// The file decoded by a fresh decoder in a process forked for it.
Decode DecodeInItsOwnProcess(const std::vector<unsigned char>& file)
{
    const vt_test::Forked forked = vt_test::RunForked([&](int out) {
        g_out = out;
        int size[2] = {0, 0};
        std::unique_ptr<unsigned char[]> rgb(
            rawcore::DecodeRawBuffer(file.data(), file.size(), &size[0], &size[1], TellTheNeed));
        return !rgb || (vt_test::Put(out, "P", 1) && vt_test::Put(out, size, sizeof size));
    });
    Decode decode;
    decode.status = forked.status;
    const std::string& said = forked.output;
    std::size_t at = 0;
    if (said.size() >= at + 1 + sizeof decode.need && said[at] == 'N') {
        decode.noticed = true;
        std::memcpy(&decode.need, said.data() + at + 1, sizeof decode.need);
        at += 1 + sizeof decode.need;
    }
    if (said.size() == at + 1 + 2 * sizeof(int) && said[at] == 'P') {
        decode.decoded = true;
        std::memcpy(&decode.width, said.data() + at + 1, sizeof(int));
        std::memcpy(&decode.height, said.data() + at + 1 + sizeof(int), sizeof(int));
    }
    return decode;
}

std::vector<unsigned char> DngBytes(const DngSpec& spec)
{
    return vt_test::WrittenBytes([&](const std::string& path) { return vt_test::WriteDng(path, spec); });
}

DngSpec Array(DngData data, int width, int height, std::size_t dataBytes = 0)
{
    DngSpec spec;
    spec.data = data;
    spec.rawWidth = width;
    spec.rawHeight = height;
    spec.dataBytes = dataBytes;
    return spec;
}

}  // namespace

// Each way a DNG stores its array, whole and short of data: lossless JPEG
// takes at least a bit for each sample (the fixture's streams take exactly
// one), uncompressed data its 16 bits, and a stream of DCT blocks, which a
// DNG of compression 7 may hold too, at least two bits for each block of 64.
// A file that holds less than its pixels take is refused before its need
// is told, so nothing is allocated for them: the bombs of 16000 x 16000
// pixels in 4 KB, and files cut short by a quarter.
TEST(RawDecoderCore, AFileWhoseDataCannotHoldItsPixelsIsRefusedBeforeTheDecodeBegins)
{
    struct Case {
        const char* name;
        DngSpec spec;
        bool decodes;
    };
    const std::size_t fourKilobytes = 4096;
    const Case cases[] = {
        {"lossless JPEG", Array(DngData::LosslessJpeg, 1000, 1000), true},
        {"lossless JPEG cut to three quarters", Array(DngData::LosslessJpeg, 1000, 1000, 1000 * 1000 / 8 * 3 / 4),
         false},
        {"lossless JPEG of 16000 x 16000 in 4 KB", Array(DngData::LosslessJpeg, 16000, 16000, fourKilobytes), false},
        {"uncompressed", Array(DngData::Uncompressed, 1000, 1000), true},
        {"uncompressed cut to three quarters", Array(DngData::Uncompressed, 1000, 1000, 1000 * 1000 * 2 * 3 / 4),
         false},
        {"uncompressed 16000 x 16000 in 4 KB", Array(DngData::Uncompressed, 16000, 16000, fourKilobytes), false},
        {"DCT blocks, less than a bit a pixel", Array(DngData::DctJpeg, 1024, 1024), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> file = DngBytes(c.spec);
        ASSERT_FALSE(file.empty());
        const Decode decode = DecodeInItsOwnProcess(file);
        ASSERT_EQ(decode.status, 0) << vt_test::DescribeStatus(decode.status);
        EXPECT_EQ(decode.noticed, c.decodes);
        EXPECT_EQ(decode.decoded, c.decodes);
        if (c.decodes) {
            EXPECT_EQ(decode.width, c.spec.rawWidth);
            EXPECT_EQ(decode.height, c.spec.rawHeight);
        }
    }
}

// A DNG of 64000 x 64000 pixels (the most LibRaw takes), whose 8 MB of
// data a lossy JPEG stream could hold: its need counts all 4,096,000,000
// pixels, more than an int holds, and their bytes, more than 32 bits hold.
TEST(RawDecoderCore, TheNeedOfAPhotoOfMorePixelsThanAnIntHoldsIsWhole)
{
    const std::vector<unsigned char> file = vt_test::WrittenBytes([](const std::string& path) {
        DngSpec spec = Array(DngData::Uncompressed, 2048, 2048);
        spec.preview = vt_test::DngPreview::None;
        using vt_test::EntryField;
        return vt_test::WriteDng(path, spec) &&
               vt_test::PatchIfd0Entry(path, 259, EntryField::Value, 34892) &&   // lossy JPEG
               vt_test::PatchIfd0Entry(path, 256, EntryField::Value, 64000) &&
               vt_test::PatchIfd0Entry(path, 257, EntryField::Value, 64000);
    });
    ASSERT_FALSE(file.empty());
    const Decode decode = DecodeInItsOwnProcess(file);
    EXPECT_EQ(decode.status, W_EXITCODE(kOverBudget, 0)) << vt_test::DescribeStatus(decode.status);
    ASSERT_TRUE(decode.noticed);
    const std::uint64_t pixels = std::uint64_t(64000) * 64000;
    EXPECT_EQ(decode.need.pixels, pixels);
    // At least the raw data, the image being processed and its copy for a
    // rotation, 8 bytes a pixel each (four 16-bit samples).
    EXPECT_GE(decode.need.bytes, pixels * 24);
    EXPECT_LT(decode.need.bytes, pixels * 64);
}

namespace {

bool g_previewNeedTold = false;

void NotePreviewNeed(const rawcore::Need&)
{
    g_previewNeedTold = true;
}

}  // namespace

// A preview of 16-bit RGB samples, which LibRaw takes as raw data to be read
// by its raw readers, though its writer is the JPEG one: it is a preview of
// another kind, and is never read (its need is never told), as written and
// when it declares more pixels than its data holds.
TEST(RawDecoderCore, APreviewLibRawReadsAsRawDataIsNeverRead)
{
    for (const int side : {0, 4000}) {
        SCOPED_TRACE(side ? "declaring 4000 x 4000" : "as written");
        const std::vector<unsigned char> file = vt_test::WrittenBytes([&](const std::string& path) {
            DngSpec spec;
            spec.preview = vt_test::DngPreview::Uncompressed16;
            using vt_test::EntryField;
            return vt_test::WriteDng(path, spec) &&
                   (!side || (vt_test::PatchIfd0Entry(path, 256, EntryField::Value, std::uint32_t(side)) &&
                              vt_test::PatchIfd0Entry(path, 257, EntryField::Value, std::uint32_t(side))));
        });
        ASSERT_FALSE(file.empty());
        g_previewNeedTold = false;
        std::vector<unsigned char> jpeg(1, 0);
        EXPECT_EQ(rawcore::ExtractPreview(file.data(), file.size(), jpeg, NotePreviewNeed),
                  rawcore::PreviewKind::Other);
        EXPECT_TRUE(jpeg.empty());
        EXPECT_FALSE(g_previewNeedTold);
    }
}

// A process decodes once, on whatever decoder: a decode LibRaw has begun
// changes the picture of the next one. Previews before it, on the same
// decoder, are answered as often as asked, as a helper's worker asks them;
// a file refused before its decode begins (no raw photo, or too little data
// for its pixels) leaves the process its decode.
TEST(RawDecoderCore, AProcessDecodesOnce)
{
    const std::vector<unsigned char> photo = DngBytes(DngSpec());
    const std::vector<unsigned char> bomb = DngBytes(Array(DngData::LosslessJpeg, 16000, 16000, 4096));
    ASSERT_FALSE(photo.empty());
    ASSERT_FALSE(bomb.empty());
    const std::vector<unsigned char> notRaw(photo.begin() + 8, photo.end());
    const vt_test::Forked forked = vt_test::RunForked([&](int out) {
        std::unique_ptr<rawcore::Decoder> decoder = rawcore::Decoder::Create();
        std::vector<unsigned char> first, again;
        bool previews = decoder->Preview(photo.data(), photo.size(), first) == rawcore::PreviewKind::Jpeg;
        for (int i = 0; i < 3; ++i)
            previews = previews && decoder->Preview(photo.data(), photo.size(), again) ==
                                       rawcore::PreviewKind::Jpeg && again == first;
        const auto decodes = [&](rawcore::Decoder& by, const std::vector<unsigned char>& file) {
            int width = 0, height = 0;
            std::unique_ptr<unsigned char[]> rgb(by.Decode(file.data(), file.size(), &width, &height));
            return bool(rgb);
        };
        const bool refusals = !decodes(*decoder, notRaw) && !decodes(*decoder, bomb);
        const bool firstDecode = decodes(*decoder, photo);
        const bool secondDecode = decodes(*decoder, photo);
        const bool freshDecoder = decodes(*rawcore::Decoder::Create(), photo);
        const char said[5] = {previews, refusals, firstDecode, secondDecode, freshDecoder};
        return vt_test::Put(out, said, sizeof said);
    });
    ASSERT_EQ(forked.status, 0) << vt_test::DescribeStatus(forked.status);
    EXPECT_EQ(forked.output, std::string("\1\1\1\0\0", 5));
}

namespace {

// The raw helper program the build made.
std::string Helper()
{
    const char* helper = std::getenv("VELTRANE_RAW_HELPER");
    return helper ? helper : "";
}

// A file decoded through the raw helper, in a process forked for it: the
// photo's size (0 x 0 when refused) and the most memory the helper and its
// workers held, in kilobytes. The process then asks for the preview of next
// (its helper reaps the decode's worker before it takes another request),
// and ends its requests' thread, whose helper ends and is reaped with it.
struct HelperDecode {
    int status = -1;
    long size[2] = {0, 0};
    long peakKb = 0;
};

HelperDecode DecodeThroughTheHelper(const std::string& path, const std::string& next)
{
    const vt_test::Forked forked = vt_test::RunForked([&](int out) {
        int size[2] = {0, 0};
        std::thread requests([&] {
            std::unique_ptr<unsigned char[]> rgb(
                rawhelper::DecodeRawAt(Helper().c_str(), path.c_str(), &size[0], &size[1]));
            std::vector<unsigned char> jpeg;
            rawhelper::ExtractPreviewAt(Helper().c_str(), next.c_str(), jpeg);
        });
        requests.join();
        rusage children;
        const long said[3] = {size[0], size[1], getrusage(RUSAGE_CHILDREN, &children) == 0 ? children.ru_maxrss : 0};
        return vt_test::Put(out, said, sizeof said);
    });
    HelperDecode decode;
    decode.status = forked.status;
    if (forked.output.size() == 3 * sizeof(long)) {
        std::memcpy(decode.size, forked.output.data(), sizeof decode.size);
        std::memcpy(&decode.peakKb, forked.output.data() + sizeof decode.size, sizeof decode.peakKb);
    }
    return decode;
}

}  // namespace

// The bombs through the raw helper, as the program opens them: refused,
// and the helper and its worker hold less memory than a lossless DNG of
// 3000 x 2000 pixels takes to decode, though they declare 40 times its
// pixels; that decode's processes hold more than its image being processed
// (8 bytes a pixel), so the measure sees the worker's memory.
TEST(RawHelperOverTheCore, TheBombsAreRefusedWithoutTheirMemory)
{
    ASSERT_FALSE(Helper().empty());
    char dir[] = "/tmp/raw_core_test_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string folder = dir;
    const std::string small = folder + "/small.dng", control = folder + "/control.dng";
    ASSERT_TRUE(vt_test::WriteDng(small, DngSpec()));
    ASSERT_TRUE(vt_test::WriteDng(control, Array(DngData::LosslessJpeg, 3000, 2000)));
    const HelperDecode decoded = DecodeThroughTheHelper(control, small);
    ASSERT_EQ(decoded.status, 0) << vt_test::DescribeStatus(decoded.status);
    EXPECT_EQ(decoded.size[0], 3000);
    EXPECT_GT(decoded.peakKb, 3000L * 2000 * 8 / 1024);
    for (const DngData data : {DngData::LosslessJpeg, DngData::Uncompressed}) {
        const std::string bomb = folder + (data == DngData::LosslessJpeg ? "/lossless.dng" : "/plain.dng");
        SCOPED_TRACE(bomb);
        ASSERT_TRUE(vt_test::WriteDng(bomb, Array(data, 16000, 16000, 4096)));
        const HelperDecode refused = DecodeThroughTheHelper(bomb, small);
        ASSERT_EQ(refused.status, 0) << vt_test::DescribeStatus(refused.status);
        EXPECT_EQ(refused.size[0], 0);
        EXPECT_LT(refused.peakKb, decoded.peakKb);
        std::remove(bomb.c_str());
    }
    std::remove(small.c_str());
    std::remove(control.c_str());
    rmdir(dir);
}
