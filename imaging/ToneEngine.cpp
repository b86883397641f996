#include "ToneEngine.h"

#include <algorithm>
#include <cstring>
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
// Values, weights, output and second image of a block.
constexpr int kScratchPlanes = 4;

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
    m_team.reset();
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

CToneEngine::Session::Session(CToneEngine& engine)
    : m_engine(engine), m_started(!engine.m_team && engine.m_threads > 1)
{
    if (m_started)
        engine.m_team = std::make_unique<CWorkerTeam>(engine.m_threads);
}

CToneEngine::Session::~Session()
{
    if (m_started) {
        m_engine.m_team.reset();
        m_engine.m_scratch.clear();
    }
}

void CToneEngine::Share(int count, const std::function<void(int item, int member)>& work)
{
    if (m_threads <= 1 || count <= 1) {
        for (int item = 0; item < count; ++item)
            work(item, 0);
        return;
    }
    Session session(*this);
    m_team->Run(count, work);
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
    const int blocks = (width + kBlock - 1) / kBlock;
    PrepareScratch(height);
    Share(blocks, [&](int block, int member) {
        const int x0 = block * kBlock;
        FilterBlock(image, pass, Block{std::size_t(x0), 1, std::size_t(width), height, 0,
                                       std::min(kBlock, width - x0)},
                    m_scratch[member]);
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
                    m_scratch[member]);
    });
}

void CToneEngine::PrepareScratch(int count)
{
    // Sized here, on the calling thread, so that the team's members never
    // allocate (and never throw).
    m_scratch.resize(m_threads);
    for (std::vector<float>& scratch : m_scratch) {
        if (scratch.size() < std::size_t(count) * kBlock * kScratchPlanes)
            scratch.resize(std::size_t(count) * kBlock * kScratchPlanes);
    }
}

void CToneEngine::FilterBlock(float* image, const tone::LinePass& pass, const Block& block,
                              std::vector<float>& scratch)
{
    if (!m_vectors || block.lines < kBlock) {
        for (int lane = 0; lane < block.lines; ++lane)
            RunLine<ScalarLanes>(pass, LineAt(image, pass, block.origin + lane * block.lineStride,
                                              block.positionStride, block.count,
                                              block.backWeight));
        return;
    }
    // The 16 lines side by side in a scratch block, one position after the
    // other: the filters then read memory in order, whichever way the lines
    // run through the image.
    const std::size_t plane = std::size_t(block.count) * kBlock;
    float* values = scratch.data();
    float* weights = values + plane;
    float* output = weights + plane;
    float* second = output + plane;
    auto gather = [&](const float* from, float* to) {
        from += block.origin;
        if (block.lineStride == 1) {
            for (int i = 0; i < block.count; ++i)
                std::memcpy(to + std::size_t(i) * kBlock, from + std::size_t(i) * block.positionStride,
                            kBlock * sizeof(float));
            return;
        }
        tone::InterleaveLinesAvx2(from, block.lineStride, block.count, to);
    };
    auto scatter = [&](const float* from, float* to) {
        to += block.origin;
        if (block.lineStride == 1) {
            for (int i = 0; i < block.count; ++i)
                std::memcpy(to + std::size_t(i) * block.positionStride, from + std::size_t(i) * kBlock,
                            kBlock * sizeof(float));
            return;
        }
        tone::DeinterleaveLinesAvx2(from, block.count, to, block.lineStride);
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
