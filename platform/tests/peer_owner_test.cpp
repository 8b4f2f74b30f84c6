#include "platform/peer_owner.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/socket.h"

namespace zelvo::platform {
namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

// The header and rows as the kernel writes them on a little-endian host: the panel (uid 1000)
// listening on 40001 (0x9C41) and its accepted socket, the peer's socket on 51234 (0xC822) owned
// by uid 1002 and another peer's on 51235 (0xC823) owned by uid 1001.
const std::string kTable =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:9C41 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 4248 1 0 100 0 0 10 0\n"
    "   1: 0100007F:9C41 0100007F:C822 01 00000000:00000000 00:00000000 00000000  1000        0 4249 1 0 20 4 30 10 -1\n"
    "   2: 0100007F:C822 0100007F:9C41 01 00000000:00000000 00:00000000 00000000  1002        0 4250 1 0 20 4 30 10 -1\n"
    "   3: 0100007F:C823 0100007F:9C41 01 00000000:00000000 00:00000000 00000000  1001        0 4251 1 0 20 4 30 10 -1\n";

TEST(PeerOwnerTest, ThePeersRowIsFoundByItsTwoEndsAndOnlyByThem) {
    if (htonl(1) == 1) GTEST_SKIP() << "the table text above is the little-endian layout";
    const Ipv4End panel{kLoopback, 0x9C41};
    struct Case {
        Ipv4End peer;
        std::optional<uid_t> owner;
    } cases[] = {
        {{kLoopback, 0xC822}, 1002u},         // the peer's row, not the panel's own socket
        {{kLoopback, 0xC823}, 1001u},         // another user's socket
        {{kLoopback, 0xC824}, std::nullopt},  // gone already: no row
        {{0x7F000002, 0xC822}, std::nullopt}, // another loopback address
    };
    for (const auto& c : cases)
        EXPECT_EQ(tcpPeerOwnerInTable(kTable, c.peer, panel), c.owner) << std::hex << c.peer.port;
    EXPECT_EQ(tcpPeerOwnerInTable("", {kLoopback, 0xC822}, panel), std::nullopt);
    EXPECT_EQ(tcpPeerOwnerInTable("garbage\n\n   0: 0100007F", {kLoopback, 0xC822}, panel), std::nullopt);
}

std::uint16_t localPortOf(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
    return ntohs(addr.sin_port);
}

TEST(PeerOwnerTest, ARealLoopbackPeerOfThisProcessIsOwnedByThisUser) {
    TcpListener listener = TcpListener::listenLoopback(0);
    ASSERT_TRUE(listener.valid());
    TcpSocket client = TcpSocket::connectLoopback(listener.port());
    ASSERT_TRUE(client.valid());
    TcpSocket accepted = listener.acceptFor(20000);
    ASSERT_TRUE(accepted.valid());

    const Ipv4End peer{kLoopback, localPortOf(client.fd())};
    const Ipv4End local{kLoopback, listener.port()};
    EXPECT_EQ(tcpPeerOwner(peer, local), ::getuid());
}

}  // namespace
}  // namespace zelvo::platform
