#include "ToneEngine.h"

#include <algorithm>
#include <new>
#include <thread>

#include "LineFilters.h"
#include "ToneKernelsAvx2.h"
#include "WorkerTeam.h"

namespace tone {

bool HasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

}  // namespace tone

namespace {

constexpr int kBlock = tone::kAvx2Lanes;
// Values, weights, output and second image of a block of rows.
constexpr int kScratchPlanes = 4;
// Blocks of 16 columns handed out together.
constexpr int kColumnBlocksPerItem = 4;

// A line of a pass at the given offset into the image and its companions.
tone::Line LineAt(float* image, const tone::LinePass& pass, std::size_t offset,
                  std::ptrdiff_t step, int count, int backWeight)
{
    tone::Line line;
    line.values = image + offset;
    line.weights = pass.weights ? pass.weights + offset : nullptr;
    line.output = pass.output ? pass.output + offset : nullptr;
    line.second = pass.second ? pass.second + offset : nullptr;
    line.step = step;
    line.count = count;
    line.backWeight = backWeight;
    return line;
}

}  // namespace

CToneEngine::CToneEngine(bool reference, int threads, bool vectors)
    : m_reference(reference), m_threads(threads), m_vectors(vectors)
{
}

CToneEngine CToneEngine::Production(int threads, bool vectors)
{
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return CToneEngine(false, threads, vectors && tone::HasAvx2());
}

CToneEngine CToneEngine::Reference()
{
    return CToneEngine(true, 1, false);
}

CToneEngine::CToneEngine(const CToneEngine& other)
    : CToneEngine(other.m_reference, other.m_threads, other.m_vectors)
{
}

CToneEngine& CToneEngine::operator=(const CToneEngine& other)
{
    m_reference = other.m_reference;
    m_threads = other.m_threads;
    m_vectors = other.m_vectors;
    m_scratch.clear();
    return *this;
}

CToneEngine::~CToneEngine() = default;

std::string CToneEngine::Describe() const
{
    if (m_reference)
        return "reference (1 thread, scalar)";
    return "production (" + std::to_string(m_threads) + " threads, " +
           (m_vectors ? "AVX2 x16" : "scalar") + ")";
}

void CToneEngine::Share(int count, const std::function<void(int item, int member)>& work)
{
    if (m_threads <= 1 || count <= 1) {
        for (int item = 0; item < count; ++item)
            work(item, 0);
        return;
    }
    CWorkerTeam::Shared(m_threads).Run(count, work);
}

void CToneEngine::ForRows(int rows, const std::function<void(int first, int end)>& work)
{
    if (rows <= 0)
        return;
    if (m_threads <= 1) {
        work(0, rows);
        return;
    }
    // A few bands per thread even out uneven rows and busy cores.
    const int bands = std::min(rows, m_threads * 4);
    Share(bands, [&](int band, int) {
        const long long total = rows;
        work(static_cast<int>(total * band / bands), static_cast<int>(total * (band + 1) / bands));
    });
}

void CToneEngine::ForItems(int count, const std::function<void(int item)>& work)
{
    Share(count, [&](int item, int) { work(item); });
}

void CToneEngine::FilterColumns(float* image, int width, int height, const tone::LinePass& pass)
{
    if (m_reference) {
        for (int x = 0; x < width; ++x)
            RunLine<ScalarLanes>(pass, LineAt(image, pass, x, width, height, 0));
        return;
    }
    // Columns are filtered in place, 16 at a time; the 16 floats of a row
    // straddle two cache lines, which neighbouring blocks share. A work item
    // takes a few neighbouring blocks, and items handed out one after the
    // other lie apart in the image, so that two threads rarely write the
    // same cache line at the same time.
    const int blocks = (width + kBlock - 1) / kBlock;
    const int perItem = blocks >= kColumnBlocksPerItem * m_threads * 2 ? kColumnBlocksPerItem : 1;
    const int items = (blocks + perItem - 1) / perItem;
    const int spread = std::min(items, m_threads);
    const int stretch = (items + spread - 1) / spread;
    std::vector<int> order;
    order.reserve(items);
    for (int step = 0; step < stretch; ++step) {
        for (int part = 0; part < spread; ++part) {
            if (part * stretch + step < items)
                order.push_back(part * stretch + step);
        }
    }
    Share(items, [&](int taken, int) {
        const int item = order[taken];
        for (int block = item * perItem; block < std::min(blocks, (item + 1) * perItem); ++block) {
            const int x0 = block * kBlock;
            FilterBlock(image, pass, Block{std::size_t(x0), 1, std::size_t(width), height, 0,
                                           std::min(kBlock, width - x0)},
                        nullptr);
        }
    });
}

void CToneEngine::FilterRows(float* image, int width, int height, const tone::LinePass& pass)
{
    if (m_reference) {
        for (int y = 0; y < height; ++y)
            RunLine<ScalarLanes>(pass, LineAt(image, pass, std::size_t(y) * width, 1, width, 1));
        return;
    }
    const int blocks = (height + kBlock - 1) / kBlock;
    PrepareScratch(width);
    Share(blocks, [&](int block, int member) {
        const int y0 = block * kBlock;
        FilterBlock(image, pass, Block{std::size_t(y0) * width, std::size_t(width), 1, width, 1,
                                       std::min(kBlock, height - y0)},
                    static_cast<float*>(m_scratch[member].Get()));
    });
}

void CToneEngine::PrepareScratch(int count)
{
    // Sized here, on the calling thread, so that the team's members never
    // allocate (and never throw).
    m_scratch.resize(m_threads);
    for (CPixelBlock& scratch : m_scratch) {
        if (!scratch.Reserve(std::size_t(count) * kBlock * kScratchPlanes * sizeof(float)))
            throw std::bad_alloc();
    }
}

void CToneEngine::FilterBlock(float* image, const tone::LinePass& pass, const Block& block,
                              float* scratch)
{
    if (!m_vectors || block.lines < kBlock) {
        for (int lane = 0; lane < block.lines; ++lane)
            RunLine<ScalarLanes>(pass, LineAt(image, pass, block.origin + lane * block.lineStride,
                                              block.positionStride, block.count,
                                              block.backWeight));
        return;
    }
    // 16 neighbouring columns already lie side by side at each position:
    // they are filtered where they are.
    if (block.lineStride == 1) {
        tone::RunLineAvx2(pass, LineAt(image, pass, block.origin, block.positionStride, block.count,
                                       block.backWeight));
        return;
    }
    // 16 rows are put side by side in a scratch block, one position after
    // the other, so that the filters read memory in order.
    const std::size_t plane = std::size_t(block.count) * kBlock;
    float* values = scratch;
    float* weights = values + plane;
    float* output = weights + plane;
    float* second = output + plane;
    auto gather = [&](const float* from, float* to) {
        tone::InterleaveLinesAvx2(from + block.origin, block.lineStride, block.count, to);
    };
    auto scatter = [&](const float* from, float* to) {
        tone::DeinterleaveLinesAvx2(from, block.count, to + block.origin, block.lineStride);
    };
    gather(image, values);
    if (pass.weights)
        gather(pass.weights, weights);
    if (pass.second)
        gather(pass.second, second);
    tone::Line line;
    line.values = values;
    line.weights = weights;
    line.output = output;
    line.second = second;
    line.step = kBlock;
    line.count = block.count;
    line.backWeight = block.backWeight;
    tone::RunLineAvx2(pass, line);
    // A gradient only reads its input: its output is what changed.
    if (pass.output)
        scatter(output, pass.output);
    else
        scatter(values, image);
    if (pass.second)
        scatter(second, pass.second);
}
