// The raw helper worker's limits of processor time and address space. Hard
// limits are fixed once, as the worker warms up, at the most any stage of a
// request may be granted; nothing the worker does later can raise them. Each
// stage of a request then sets the soft limits the kernel enforces, within
// them: identifying the file gets a short processor time and an address space
// enough to identify it, and the rest of the call what it needs, worked out
// from what was identified (a preview a short time, a decode a time that
// follows its size, both fixed for good). Compiled without the Windows macros.
#pragma once

#include <cstddef>

#include "RawDecoderCore.h"

namespace rawworker {

// Processor seconds (all threads together) for each stage, beyond the whole
// seconds the worker has used before: identifying a file (no camera file
// needs more; a file that makes LibRaw loop is ended soon), reading its
// preview, and decoding it, a base and a share for each megapixel, up to a
// bound. A limit of n seconds over the whole ones used gives between n - 1
// and n.
constexpr unsigned kIdentifySeconds = 2;
constexpr unsigned kPreviewSeconds = 2;
constexpr unsigned kDecodeSeconds = 10;
constexpr unsigned kDecodeSecondsPerMegapixel = 2;
constexpr unsigned kDecodeSecondsMost = 120;

// Address space for identifying the file, beyond the file itself and what
// the worker had mapped once warmed up; the rest of the call then gets what
// it needs (rawcore::Need).
constexpr std::size_t kIdentifyBytes = std::size_t(256) << 20;
// Address space of one of LibRaw's worker threads: its stack and its
// demosaicing tile.
constexpr std::size_t kThreadBytes = std::size_t(32) << 20;
// Address space a request may have beyond what the worker had mapped once
// warmed up: its file, its heap's growth and what its stage needs. The
// decode of the largest photo the program takes (1 GiB of RGB, about 358
// megapixels) needs about 11 GiB with a file of 16-bit samples and the
// shares of eight threads; a decode needing more than this is refused.
constexpr std::size_t kRequestBytesMost = std::size_t(16) << 30;

class Limits {
public:
    // Run once the worker is warm, before it is confined: notes what it has
    // mapped and used, and sets for good no core dumps and the hard limits,
    // the most any stage may grant: the processor time of identifying a file
    // and of the longest decode beyond the whole seconds used now, and the
    // address space mapped now and kRequestBytesMost. False when a limit
    // could not be set.
    bool Fix();

    // Before a request's file of fileBytes bytes is mapped: the limits of
    // identifying it. False when they would pass the hard limits.
    bool Identify(std::size_t fileBytes);

    // Once the file's preview is identified: what reading it needs, for
    // this request. False when that would pass the hard limits.
    bool AllowPreview(const rawcore::Need& need);

    // Once the file to decode is identified: what the decode needs, with
    // the stack and working buffers of each of LibRaw's threads, hard limits
    // included, so that it is fixed for good. False when that would pass the
    // hard limits: the decode is refused.
    bool AllowDecode(const rawcore::Need& need);

    // Whether a decode in a request from now would still get all of its
    // processor time within the hard limit: not while the worker has used a
    // whole second more than when it was fixed.
    bool RoomForADecode() const;

private:
    // Sets the limits of a stage: seconds beyond the whole seconds used
    // now, and bytes beyond what was mapped when fixed, what the heap grew by
    // since and the file; final also lowers the hard limits to them.
    bool Limit(unsigned seconds, std::size_t bytes, bool final);

    unsigned long warmSeconds_ = 0;
    std::size_t warmMapped_ = 0;
    std::size_t warmHeap_ = 0;
    std::size_t fileBytes_ = 0;
};

}  // namespace rawworker
