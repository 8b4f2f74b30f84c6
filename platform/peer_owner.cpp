#include "platform/peer_owner.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace zelvo::platform {

namespace {

// An end as the kernel prints it: the address as the 32-bit value in network order read as a
// native integer, then the port, both in upper-case hex ("0100007F:9C41" on a little-endian host).
std::string tableText(Ipv4End end) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X:%04X", static_cast<unsigned>(htonl(end.address)),
                  static_cast<unsigned>(end.port));
    return text;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        if (end > at) fields.push_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

}  // namespace

std::optional<uid_t> tcpPeerOwnerInTable(std::string_view table, Ipv4End peer, Ipv4End local) {
    const std::string peerText = tableText(peer);
    const std::string localText = tableText(local);
    // columns: sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
    constexpr std::size_t kLocal = 1, kRemote = 2, kUid = 7;
    std::size_t start = 0;
    while (start < table.size()) {
        std::size_t end = table.find('\n', start);
        if (end == std::string_view::npos) end = table.size();
        const auto fields = fieldsOf(table.substr(start, end - start));
        start = end + 1;
        if (fields.size() <= kUid) continue;
        if (fields[kLocal] != peerText || fields[kRemote] != localText) continue;
        uid_t uid = 0;
        const auto [p, ec] = std::from_chars(fields[kUid].data(), fields[kUid].data() + fields[kUid].size(), uid);
        if (ec != std::errc() || p != fields[kUid].data() + fields[kUid].size()) return std::nullopt;
        return uid;
    }
    return std::nullopt;
}

std::optional<uid_t> tcpPeerOwner(Ipv4End peer, Ipv4End local) {
    std::string table;
    if (!readWholeFile("/proc/net/tcp", table)) return std::nullopt;
    return tcpPeerOwnerInTable(table, peer, local);
}

}  // namespace zelvo::platform
