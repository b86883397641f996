// One packet of RawHelperWire.h's sockets, for all of their ends: one word,
// with room for the two descriptors of a request, and the sending of a
// request. Compiled without the Windows macros.
#pragma once

#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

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

// Sends one request's packet, its word and its two descriptors, with
// sendmsg's flags.
inline bool SendRequest(int socket, std::uint64_t word, int input, int answer, int flags)
{
    Packet packet;
    packet.word = word;
    cmsghdr* rights = CMSG_FIRSTHDR(&packet.message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(2 * sizeof(int));
    const int fds[2] = {input, answer};
    std::memcpy(CMSG_DATA(rights), fds, sizeof fds);
    ssize_t n;
    do
        n = sendmsg(socket, &packet.message, flags);
    while (n < 0 && errno == EINTR);
    return n == ssize_t(sizeof word);
}

}  // namespace rawwire
