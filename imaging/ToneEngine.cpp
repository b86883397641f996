#include "ToneEngine.h"

#include <algorithm>
#include <thread>

#include "LineFilters.h"
#include "LineFiltersAvx2.h"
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

// A line of a pass at the given offset into the image and its companions.
tone::Line LineAt(float* image, const tone::LinePass& pass, std::size_t offset,
                  std::ptrdiff_t step, int count, int backWeight)
{
    tone::Line line;
    line.values = image + offset;
    line.weights = pass.weights ? pass.weights + offset : nullptr;
    line.output = pass.output ? pass.output + offset : nullptr;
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
    if (m_started) {
        engine.m_team = std::make_unique<CWorkerTeam>(engine.m_threads);
        engine.m_scratch.resize(engine.m_threads);
    }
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
        if (m_scratch.empty())
            m_scratch.resize(1);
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
    Share(blocks, [&](int block, int) {
        const int x0 = block * kBlock;
        if (m_vectors && x0 + kBlock <= width) {
            tone::RunLineAvx2(pass, LineAt(image, pass, x0, width, height, 0));
            return;
        }
        for (int x = x0; x < std::min(width, x0 + kBlock); ++x)
            RunLine<ScalarLanes>(pass, LineAt(image, pass, x, width, height, 0));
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
    Share(blocks, [&](int block, int member) {
        FilterRowBlock(image, width, height, block * kBlock, pass, m_scratch[member]);
    });
}

void CToneEngine::FilterRowBlock(float* image, int width, int height, int firstRow,
                                 const tone::LinePass& pass, std::vector<float>& scratch)
{
    const int endRow = std::min(height, firstRow + kBlock);
    if (!m_vectors || endRow - firstRow < kBlock) {
        for (int y = firstRow; y < endRow; ++y)
            RunLine<ScalarLanes>(pass, LineAt(image, pass, std::size_t(y) * width, 1, width, 1));
        return;
    }
    // The 16 rows interleaved, so that each position holds one value of
    // every row side by side: the layout a 16-column block has naturally.
    const std::size_t plane = std::size_t(width) * kBlock;
    scratch.resize(plane * 3);
    float* values = scratch.data();
    float* weights = values + plane;
    float* output = weights + plane;
    const std::size_t origin = std::size_t(firstRow) * width;
    auto gather = [&](const float* from, float* to) {
        for (int lane = 0; lane < kBlock; ++lane) {
            const float* row = from + origin + std::size_t(lane) * width;
            for (int x = 0; x < width; ++x)
                to[std::size_t(x) * kBlock + lane] = row[x];
        }
    };
    auto scatter = [&](const float* from, float* to) {
        for (int lane = 0; lane < kBlock; ++lane) {
            float* row = to + origin + std::size_t(lane) * width;
            for (int x = 0; x < width; ++x)
                row[x] = from[std::size_t(x) * kBlock + lane];
        }
    };
    gather(image, values);
    if (pass.weights)
        gather(pass.weights, weights);
    tone::Line line;
    line.values = values;
    line.weights = weights;
    line.output = output;
    line.step = kBlock;
    line.count = width;
    line.backWeight = 1;
    tone::RunLineAvx2(pass, line);
    if (pass.output)
        scatter(output, pass.output);
    else
        scatter(values, image);
}
