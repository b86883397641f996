// The raw helper's side of RawHelperWire.h, shared by the helper program and
// the tests' stand-in for it: the loop that takes requests on the standard
// input and answers each one in a process forked for it.
#pragma once

namespace rawserve {

// Answers one request, kDecode or kPreview, from a process of its own whose
// standard input is the raw file and whose standard output is the answer's
// pipe; returns the process's exit status.
using Request = int (*)(bool decode);

// The helper program's main: with the single argument kServe, serves
// requests until the socket ends or carries anything but a request, then
// returns 0; anything else is a usage error (2).
int Serve(int argc, char** argv, Request request);

}  // namespace rawserve
