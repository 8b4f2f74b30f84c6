/*
 * Frames FIXML text on a TCP socket with a 4-byte little-endian length in front of the body.
 * Requests add one NUL to the body, which reading removes again, and sync answers use only the low
 * 24 bits of the length. readFixmlFrame reads one frame straight from the socket in two exact
 * reads, while FixmlFrameReader keeps a buffer between calls so that next can take several frames
 * from one receive. Both report a closed stream, a failure with its errno, or a length over the
 * cap without reading the body.
 */
#include "protocol/fixml_frame.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/socket.h"

namespace zelvo::protocol {
namespace {

// This is also the largest body a sync answer can announce, since the top header byte is ignored.
constexpr std::uint32_t kSyncAnswerMask = 0x00FFFFFFu;

void putLength(std::string& out, std::uint32_t n) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFFu));
}

// Receives exactly `size` bytes: 1 done, 0 the peer closed first, -1 error or time-out (its
// errno in `err`). `got` tells how many bytes came before a close or failure.
int receive(platform::TcpSocket& socket, char* data, std::size_t size, std::size_t& got, int& err) {
    got = 0;
    while (got < size) {
        platform::Received n = socket.recvSome(data + got, size - got);
        if (!n) {
            err = n.errnum;
            return -1;
        }
        if (n.size == 0) return 0;
        got += static_cast<std::size_t>(n.size);
    }
    return 1;
}

}  // namespace

// Header bytes 10 00 00 80 give 0x80000010 for the other kinds and 0x10 (16) for a sync answer.
std::uint32_t fixmlFrameLength(const std::array<std::uint8_t, 4>& header, FixmlFrameKind kind) {
    std::uint32_t n = static_cast<std::uint32_t>(header[0]) | static_cast<std::uint32_t>(header[1]) << 8 |
                      static_cast<std::uint32_t>(header[2]) << 16 | static_cast<std::uint32_t>(header[3]) << 24;
    return kind == FixmlFrameKind::SyncAnswer ? (n & kSyncAnswerMask) : n;
}

std::string encodeFixmlFrame(std::string_view text, FixmlFrameKind kind) {
    // The text abc as a request becomes 04 00 00 00, then abc and a NUL.
    const std::uint64_t body = text.size() + (kind == FixmlFrameKind::Request ? 1u : 0u);
    const std::uint64_t limit =
        kind == FixmlFrameKind::SyncAnswer ? kSyncAnswerMask : std::numeric_limits<std::uint32_t>::max();
    // A body that is too long gives an empty string, which no valid frame can be, since even an
    // empty text yields the 4 header bytes; writeFixmlFrame treats it as failure.
    if (body > limit) return {};
    std::string out;
    out.reserve(4 + body);
    putLength(out, static_cast<std::uint32_t>(body));
    out.append(text);
    if (kind == FixmlFrameKind::Request) out.push_back('\0');
    return out;
}

bool writeFixmlFrame(platform::TcpSocket& socket, std::string_view text, FixmlFrameKind kind) {
    std::string frame = encodeFixmlFrame(text, kind);
    if (frame.empty()) return false;
    return bool(socket.sendAll(frame.data(), frame.size()));
}

FixmlFrameRead readFixmlFrame(platform::TcpSocket& socket, FixmlFrameKind kind, std::uint32_t cap) {
    FixmlFrameRead result;
    std::array<std::uint8_t, 4> header{};
    std::size_t got = 0;
    int err = 0;
    int rc = receive(socket, reinterpret_cast<char*>(header.data()), header.size(), got, err);
    if (rc != 1) {
        // A clean close between frames ends the stream; a close inside a header breaks it.
        if (rc == 0 && got == 0) {
            result.status = FixmlReadStatus::Closed;
        } else {
            result.status = FixmlReadStatus::Failed;
            if (rc < 0) result.error = err;
        }
        return result;
    }
    result.length = fixmlFrameLength(header, kind);
    // The cap is checked before the body buffer is sized, so a length over it allocates nothing
    // and the body stays unread.
    if (result.length > cap) {
        result.status = FixmlReadStatus::TooLarge;
        return result;
    }
    result.text.resize(result.length);
    rc = receive(socket, result.text.data(), result.text.size(), got, err);
    if (rc != 1) {
        result.text.clear();
        if (rc < 0) result.error = err;
        result.status = FixmlReadStatus::Failed;
        return result;
    }
    if (kind == FixmlFrameKind::Request && !result.text.empty() && result.text.back() == '\0') {
        result.text.pop_back();
    }
    result.status = FixmlReadStatus::Ok;
    return result;
}

namespace {
constexpr std::size_t kReaderChunk = 64 * 1024;
}  // namespace

int FixmlFrameReader::fill(platform::TcpSocket& socket, std::size_t wanted, int& err) {
    // An emptied buffer restarts at the front, which avoids a move.
    if (begin_ == end_) begin_ = end_ = 0;
    // The room is at least wanted bytes, so the whole body fits in the buffer, and never less than
    // one chunk.
    const std::size_t room = std::max(wanted, kReaderChunk);
    if (capacity_ - begin_ < room) {
        // the bytes not handed out yet move to the front, of a larger buffer when needed
        if (capacity_ < room) {
            auto bigger = std::make_unique_for_overwrite<char[]>(room);
            if (buffered() > 0) std::memcpy(bigger.get(), data_.get() + begin_, buffered());
            data_ = std::move(bigger);
            capacity_ = room;
        } else if (buffered() > 0) {
            std::memmove(data_.get(), data_.get() + begin_, buffered());
        }
        end_ -= begin_;
        begin_ = 0;
    }
    // Reads as much as fits, so one receive can bring several frames for later calls.
    platform::Received n = socket.recvSome(data_.get() + end_, capacity_ - end_);
    if (!n) {
        err = n.errnum;
        return -1;
    }
    if (n.size == 0) return 0;
    end_ += static_cast<std::size_t>(n.size);
    return 1;
}

FixmlFrameRead FixmlFrameReader::next(platform::TcpSocket& socket) {
    FixmlFrameRead result;
    int err = 0;
    while (buffered() < 4) {
        const int rc = fill(socket, 4, err);
        if (rc == 1) continue;
        // a clean close between frames ends the stream; a close inside a header breaks it
        result.status = rc == 0 && buffered() == 0 ? FixmlReadStatus::Closed : FixmlReadStatus::Failed;
        if (rc < 0) result.error = err;
        return result;
    }
    std::array<std::uint8_t, 4> header;
    std::memcpy(header.data(), data_.get() + begin_, 4);
    result.length = fixmlFrameLength(header, kind_);
    if (result.length > cap_) {
        result.status = FixmlReadStatus::TooLarge;
        return result;
    }
    // The header is consumed only after its length has passed the cap check; a TooLarge result
    // leaves it buffered.
    begin_ += 4;
    while (buffered() < result.length) {
        // fill asks for room for the whole body, not just for the bytes still missing.
        const int rc = fill(socket, result.length, err);
        if (rc == 1) continue;
        if (rc < 0) result.error = err;
        result.status = FixmlReadStatus::Failed;
        return result;
    }
    // Copies out the body; the bytes after it stay buffered for the next call.
    result.text.assign(data_.get() + begin_, result.length);
    begin_ += result.length;
    if (kind_ == FixmlFrameKind::Request && !result.text.empty() && result.text.back() == '\0') result.text.pop_back();
    result.status = FixmlReadStatus::Ok;
    return result;
}

}  // namespace zelvo::protocol
