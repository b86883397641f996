// One packet of RawHelperWire.h's socket, for both of its ends: one word,
// with room for the two descriptors of a request. Compiled without the
// Windows macros.
#pragma once

#include <sys/socket.h>

#include <cstdint>

namespace rawwire {

struct Packet {
    Packet()
    {
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
    }
    Packet(const Packet&) = delete;
    Packet& operator=(const Packet&) = delete;

    std::uint64_t word = 0;
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    iovec data = {&word, sizeof word};
    msghdr message = {};
};

}  // namespace rawwire
