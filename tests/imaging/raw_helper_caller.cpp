// A program that asks a raw helper for one decode through the front end's
// helper client (imaging/RawHelper.h) and waits for the answer: the process
// a test kills while the request is in hand, to see the helper and its
// worker end with it.
//
//   raw_helper_caller HELPER TEXT   decodes the bytes of TEXT (the stand-in
//                                   helper's instruction) with HELPER
#include <cstring>

#include "RawHelper.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const unsigned char* input = reinterpret_cast<const unsigned char*>(argv[2]);
    int width = 0, height = 0;
    delete[] rawhelper::DecodeRaw(argv[1], input, std::strlen(argv[2]), &width, &height);
    return 0;
}
