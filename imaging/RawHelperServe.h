// The raw helper's side of RawHelperWire.h, shared by the helper program and
// the tests' stand-in for it: the server that takes requests on its standard
// input and hands each to a worker, a process it forked ahead and warmed up
// so that a request meets a ready one. A worker answers requests until it
// says it is done or fails; the server then reaps it and forks the next.
#pragma once

namespace rawserve {

// Run in each worker once it is forked, before its first request: the
// worker's own set-up. The worker holds its descriptors as it will during
// requests (RawHelperWire.h). False ends the worker.
using WarmUp = bool (*)();

// What a worker made of one request.
struct Outcome {
    // 0 when the answer was written.
    int status;
    // The worker takes the next request; otherwise it exits with status.
    bool again;
};

// Answers one request, kDecode or kPreview: the raw file (a descriptor to
// read or map, never to write) and the write end of the answer's pipe, both
// closed by the server's side once this returns.
using Request = Outcome (*)(bool decode, int input, int answer);

// The helper program's main: with the single argument kServe, serves
// requests until the socket ends or carries anything but a request, then
// returns 0; anything else is a usage error (2).
int Serve(int argc, char** argv, WarmUp warmUp, Request request);

}  // namespace rawserve
