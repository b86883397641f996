// A stand-in for the raw helper program that misbehaves on request: the
// first word of its input (the "raw file") says how. It answers with the
// program's own header format (imaging/RawHelperWire.h).
//
//   photo     a well-formed 2 x 1 photo, or for a preview a 4-byte JPEG
//   crash     dies by a segmentation fault
//   hang      never answers
//   linger    answers well, then never exits
//   fail      answers well, then exits with 1
//   short     announces a 2 x 1 photo (or a 4-byte JPEG) and ends early
//   mismatch  announces 2 x 1 with the length of 2 x 2, or for a preview
//             one stored another way with 12 bytes of it
//   huge      announces a photo of 70000 x 70000, or a preview far longer
//             than the file, and sends nothing more
//   extra     a well-formed answer followed by more bytes
//   garbage   bytes that are no answer at all
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "RawHelperWire.h"

namespace {

void Send(const void* data, std::size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size) {
        const ssize_t n = write(STDOUT_FILENO, at, size);
        if (n <= 0)
            _exit(4);
        at += n;
        size -= std::size_t(n);
    }
}

void Header(std::uint64_t kind, std::uint64_t width, std::uint64_t height, std::uint64_t length)
{
    std::uint64_t header[rawwire::kWords] = {rawwire::kMagic, kind, width, height, length};
    Send(header, sizeof header);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool decode = argc == 2 && !std::strcmp(argv[1], rawwire::kDecode);
    char input[16] = {};
    const ssize_t n = read(STDIN_FILENO, input, sizeof input - 1);
    const std::string how(input, n > 0 ? std::size_t(n) : 0);
    // A preview's kind Jpeg is 1, as a decode's photo is.
    const std::uint64_t kind = rawwire::kPhoto;
    const unsigned char pixels[12] = {0xFF, 0xD8, 0xFF, 0xD9, 1, 2, 3, 4, 5, 6, 7, 8};
    const std::uint64_t length = decode ? 6 : 4;
    auto good = [&] {
        Header(kind, decode ? 2 : 0, decode ? 1 : 0, length);
        Send(pixels, length);
    };

    if (how == "photo") {
        good();
    } else if (how == "crash") {
        raise(SIGSEGV);
    } else if (how == "hang" || how == "linger") {
        if (how == "linger")
            good();
        for (;;)
            pause();
    } else if (how == "fail") {
        good();
        return 1;
    } else if (how == "short") {
        Header(kind, decode ? 2 : 0, decode ? 1 : 0, length);
        Send(pixels, length - 1);
    } else if (how == "mismatch") {
        Header(decode ? kind : 2, 2, 1, 12);
        Send(pixels, 12);
    } else if (how == "huge") {
        Header(kind, decode ? 70000 : 0, decode ? 70000 : 0, decode ? 70000ull * 70000 * 3 : 1u << 30);
    } else if (how == "extra") {
        good();
        Send(pixels, sizeof pixels);
    } else {
        Send("\x12\x34 not an answer, nor a header of one", 40);
    }
    return 0;
}
