// How the tone processor executes its pixel loops. Two engines share every
// operator definition:
//   - the reference: one thread, each row and each column filtered on its
//     own in the plain order, scalar arithmetic;
//   - production: the process's shared team of computing threads (kept
//     alive between runs, CWorkerTeam::Shared) over bands of rows and blocks
//     of columns, with 16 lines per AVX2 step in the line filters and eight
//     pixels per step in saturation when the processor has AVX2.
// Both give the same bits. The path is chosen once, when the engine is made,
// and Describe() says which was taken.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "LinePass.h"
#include "PixelMemory.h"

class CToneEngine {
public:
    // The production engine with one thread per processor core (threads 0)
    // or the given count, vectorised unless vectors is false or the
    // processor lacks AVX2.
    static CToneEngine Production(int threads = 0, bool vectors = true);
    static CToneEngine Reference();

    CToneEngine(const CToneEngine& other);
    CToneEngine& operator=(const CToneEngine& other);
    ~CToneEngine();

    bool IsReference() const { return m_reference; }
    int GetThreads() const { return m_threads; }
    bool IsVectorised() const { return m_vectors; }
    std::string Describe() const;

    // Calls work(first, end) on disjoint bands of rows that together cover
    // 0..rows-1; a band's rows are independent of every other band's.
    void ForRows(int rows, const std::function<void(int first, int end)>& work);
    // Calls work(item) for every item of 0..count-1 (independent items).
    void ForItems(int count, const std::function<void(int item)>& work);

    // One pass of a line filter over every row, or every column, of a
    // 1-channel width x height image.
    void FilterRows(float* image, int width, int height, const tone::LinePass& pass);
    void FilterColumns(float* image, int width, int height, const tone::LinePass& pass);

private:
    CToneEngine(bool reference, int threads, bool vectors);
    // Runs work(item, member) over the shared team of the engine's size.
    void Share(int count, const std::function<void(int item, int member)>& work);
    // 16 neighbouring lines of a pass: rows (lines width apart, positions
    // 1 apart), filtered in a scratch block, or columns (lines 1 apart,
    // positions width apart), filtered in place (scratch unused).
    struct Block {
        std::size_t origin;          // offset of the first line's first position
        std::size_t lineStride;      // offset between neighbouring lines
        std::size_t positionStride;  // offset between positions along a line
        int count;                   // positions per line
        int backWeight;              // as tone::Line::backWeight
        int lines;                   // 16, or fewer at the image's edge
    };
    void FilterBlock(float* image, const tone::LinePass& pass, const Block& block, float* scratch);
    // One scratch buffer per team member for blocks of count positions.
    void PrepareScratch(int count);

    bool m_reference;
    int m_threads;
    bool m_vectors;
    // Per team member, kept from run to run: 16 rows interleaved (values,
    // weights, output, second image).
    std::vector<CPixelBlock> m_scratch;
};
