// A stand-in for the raw helper program that misbehaves on request: the
// first word of its input (the "raw file") says how. It serves requests as
// the helper does (imaging/RawHelperServe.h), each worker answering one, and
// answers with the program's own header format (imaging/RawHelperWire.h).
//
//   photo     a well-formed 2 x 1 photo, or for a preview a 4-byte JPEG
//   crash     dies by a segmentation fault
//   hang      never answers
//   linger    answers well, then never exits
//   chatter   answers well, then says something on its socket to the server
//             that is neither ready nor done, and never exits
//   fail      answers well, then exits with 1
//   short     announces a 2 x 1 photo (or a 4-byte JPEG) and ends early
//   mismatch  a length of 12 bytes in the header, with the bytes that what
//             it announces has: the 6 of a 2 x 1 photo, or none for a
//             preview stored another way
//   huge      a photo 2^32 + 2 pixels wide and 1 high, sent as the 6 bytes
//             of one 2 pixels wide, or a JPEG of 70 KiB, far longer than
//             the file it would be part of
//   extra     a well-formed answer followed by more bytes
//   garbage   bytes that are no answer at all
//   magic     a well-formed answer under another word than the magic one
//   kind      a decode's answer of another kind than a photo or a refusal
//             with a well-formed 2 x 1 photo, or a preview's of a kind
//             that is none of the three, without bytes
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "RawHelperServe.h"
#include "RawHelperWire.h"

namespace {

// The answer's pipe of the request in hand.
int g_answer = -1;

void Send(const void* data, std::size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size) {
        const ssize_t n = write(g_answer, at, size);
        if (n <= 0)
            _exit(4);
        at += n;
        size -= std::size_t(n);
    }
}

void Header(std::uint64_t kind, std::uint64_t width, std::uint64_t height, std::uint64_t length,
            std::uint64_t magic = rawwire::kMagic)
{
    std::uint64_t header[rawwire::kWords] = {magic, kind, width, height, length};
    Send(header, sizeof header);
}

bool WarmUp()
{
    return true;
}

rawserve::Outcome Respond(bool decode, int file, int answer)
{
    g_answer = answer;
    char input[16] = {};
    const ssize_t n = read(file, input, sizeof input - 1);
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
    } else if (how == "chatter") {
        good();
        close(g_answer);
        const std::uint64_t word = rawwire::kWorkerDone + 1;
        if (write(rawwire::kWorkerSocket, &word, sizeof word) != ssize_t(sizeof word))
            _exit(4);
        for (;;)
            pause();
    } else if (how == "fail") {
        good();
        return {1, false};
    } else if (how == "short") {
        Header(kind, decode ? 2 : 0, decode ? 1 : 0, length);
        Send(pixels, length - 1);
    } else if (how == "mismatch") {
        Header(decode ? kind : 2, decode ? 2 : 0, decode ? 1 : 0, 12);
        Send(pixels, decode ? 6 : 0);
    } else if (how == "huge") {
        const std::string jpeg(70 << 10, '\xFF');
        Header(kind, decode ? (1ull << 32) + 2 : 0, decode ? 1 : 0, decode ? 6 : jpeg.size());
        if (decode)
            Send(pixels, 6);
        else
            Send(jpeg.data(), jpeg.size());
    } else if (how == "magic") {
        Header(kind, decode ? 2 : 0, decode ? 1 : 0, length, rawwire::kMagic ^ 1);
        Send(pixels, length);
    } else if (how == "kind") {
        Header(decode ? 2 : 7, decode ? 2 : 0, decode ? 1 : 0, decode ? length : 0);
        if (decode)
            Send(pixels, length);
    } else if (how == "extra") {
        good();
        Send(pixels, sizeof pixels);
    } else {
        Send("\x12\x34 not an answer, nor a header of one", 40);
    }
    return {0, false};
}

}  // namespace

int main(int argc, char** argv)
{
    return rawserve::Serve(argc, argv, WarmUp, Respond);
}
