// What the raw helper program (RawHelperMain.cpp) and the program that runs
// it (RawHelper.h) say to each other. The program starts the helper once for
// each of its threads that asks for it, with one argument, kServe, and one
// end of a unix packet socket as its standard input (RawHelperServe.h). Each
// request is one packet: one word, the request, with two descriptors, the
// raw file (the file itself opened for reading, or a sealed memory file of
// its bytes) and the write end of a pipe for the answer. The helper hands the
// request to its worker, a process it forked ahead, which answers on the
// pipe with one header and the payload the header announces and closes the
// pipe; the helper then sends one packet of one word: 0 when the worker
// answered and is ready for the next request, else the wait status of the
// worker, which has then ended (its exit status 0 being a success too), and
// waits for the next request.
//
// A worker holds only the descriptors below, and a request's two while it
// answers: its own end of a unix packet socket to the helper, on which it
// takes requests as the helper does and, once it has answered and closed
// the pipe, says kWorkerReady when it takes the next request or kWorkerDone
// when it is done (then the helper ends it after sending its 0), and the
// null device as its standard output and error output. A worker that
// failed says nothing: it exits with its status.
#pragma once

#include <cstdint>

namespace rawwire {

// The helper's argument.
constexpr const char* kServe = "serve";

// The worker's socket to the helper, and what it says there.
constexpr int kWorkerSocket = 0;
constexpr std::uint64_t kWorkerReady = 0;
constexpr std::uint64_t kWorkerDone = 1;

// The words of the packets and of the answer's header: 64 bits each, in the
// machine's order (both ends run on the same machine).
constexpr std::uint64_t kDecode = 1;
constexpr std::uint64_t kPreview = 2;

// The answer's header.
enum Word { Magic, Kind, Width, Height, Length, kWords };

constexpr std::uint64_t kMagic = 0x31574152544c4556;   // "VELTRAW1"

// Kind of a decode's answer: a photo of Width x Height x 3 bytes, or none.
// Kind of a preview's answer: rawcore::PreviewKind's value, with the JPEG
// file's Length bytes when it is Jpeg.
constexpr std::uint64_t kRefused = 0;
constexpr std::uint64_t kPhoto = 1;

}  // namespace rawwire
