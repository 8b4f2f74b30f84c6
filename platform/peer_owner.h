#pragma once
// Who owns the other end of a loopback TCP connection: the kernel's table of IPv4 TCP sockets
// (/proc/net/tcp) lists every socket with its owner's uid, so the peer's socket is the row whose
// local end is our peer's address and whose remote end is ours.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace zelvo::platform {

// One end of an IPv4 connection; the address in host byte order (127.0.0.1 is 0x7F000001).
struct Ipv4End {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
};

// The uid of the socket whose local end is `peer` and remote end is `local`, read from the system's
// table; nothing when the table cannot be read or holds no such row (the peer closed already).
std::optional<uid_t> tcpPeerOwner(Ipv4End peer, Ipv4End local);

// The same lookup in a table given as text, in the layout of /proc/net/tcp.
std::optional<uid_t> tcpPeerOwnerInTable(std::string_view table, Ipv4End peer, Ipv4End local);

}  // namespace zelvo::platform
