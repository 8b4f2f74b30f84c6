#pragma once
// Length framing of the trading application's FIXML ports: every message is a 4-byte
// little-endian length followed by the text. A request (only ever sent to the synchronous port)
// counts and carries the text's terminating NUL; an answer on the synchronous port is read with
// only the three low length bytes (the top byte is ignored); a notification on the asynchronous
// port uses all four. Announced lengths are checked against a cap before anything is allocated.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zelvo::platform {
class TcpSocket;
}

namespace zelvo::protocol {

// Largest body a reader accepts unless told otherwise.
inline constexpr std::uint32_t kFixmlFrameCap = 16u * 1024u * 1024u;

enum class FixmlFrameKind {
    Request,       // to the synchronous port: length = text + 1, text, NUL
    SyncAnswer,    // from the synchronous port: the top length byte is ignored
    Notification,  // from the asynchronous port: all four length bytes count
};

// The body length a reader of `kind` takes from a 4-byte little-endian header.
std::uint32_t fixmlFrameLength(const std::array<std::uint8_t, 4>& header, FixmlFrameKind kind);

// The whole frame (header and body) for one send. Empty when the text cannot be framed
// (a synchronous answer of 2^24 bytes or more, or a body whose length does not fit 32 bits).
std::string encodeFixmlFrame(std::string_view text, FixmlFrameKind kind);

// Frames `text` and sends it with one send call; false when it cannot be framed or sent.
bool writeFixmlFrame(platform::TcpSocket& socket, std::string_view text, FixmlFrameKind kind);

enum class FixmlReadStatus {
    Ok,
    Closed,    // the peer closed the connection before the first length byte
    Failed,    // receive error or time-out, or the peer closed in the middle of a frame
    TooLarge,  // the announced length is above the cap; nothing was allocated or read past it
};

struct FixmlFrameRead {
    FixmlReadStatus status = FixmlReadStatus::Failed;
    std::string text;         // the body; for a request without its terminating NUL
    std::uint32_t length = 0;  // the announced length (also when TooLarge)
    int error = 0;            // errno of a failed receive, 0 otherwise
};

// Reads one frame of `kind` from the socket (blocking, honouring the socket's receive time-out).
FixmlFrameRead readFixmlFrame(platform::TcpSocket& socket, FixmlFrameKind kind,
                              std::uint32_t cap = kFixmlFrameCap);

// Reads frames of one kind from one socket through a buffer of its own, for a reader that takes
// every frame of its connection: a burst of frames costs one receive, not two a frame. For the
// same bytes it answers what readFixmlFrame answers, frame by frame, up to the first frame that is
// not Ok (what the buffer holds past that frame is not looked at again).
class FixmlFrameReader {
public:
    explicit FixmlFrameReader(FixmlFrameKind kind, std::uint32_t cap = kFixmlFrameCap) : kind_(kind), cap_(cap) {}
    FixmlFrameRead next(platform::TcpSocket& socket);
    // Bytes received and not handed out yet: the start of the next frame, when not 0.
    std::size_t buffered() const { return end_ - begin_; }

private:
    // Receives at least one more byte, with room for `wanted` in all: 1, 0 (closed) or -1 (err).
    int fill(platform::TcpSocket& socket, std::size_t wanted, int& err);

    FixmlFrameKind kind_;
    std::uint32_t cap_;
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;  // the first byte not handed out yet
    std::size_t end_ = 0;    // one past the last byte received
};

}  // namespace zelvo::protocol
