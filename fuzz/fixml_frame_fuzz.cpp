// The length framing of the FIXML ports: any byte stream from the peer reads as whole frames
// until it ends, fails or announces a body above the cap, the same through the buffered reader,
// and a frame we write reads back as its text.
#include <sys/socket.h>

#include <string>
#include <thread>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/socket.h"
#include "protocol/fixml_frame.h"

using namespace zelvo;
using namespace zelvo::protocol;

namespace {

constexpr std::uint32_t kCap = 64 * 1024;
constexpr std::size_t kInlineWrite = 96 * 1024;  // well inside a local socket's send buffer

struct SocketPair {
    platform::TcpSocket writer;
    platform::TcpSocket reader;
};

SocketPair makePair() {
    int fds[2];
    FUZZ_CHECK(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0);
    return {platform::TcpSocket(fds[0]), platform::TcpSocket(fds[1])};
}

// Every frame the stream holds, as the reader of `kind` takes them (frame by frame, or through the
// buffered reader).
std::vector<FixmlFrameRead> readStream(std::string_view bytes, FixmlFrameKind kind, bool buffered = false) {
    SocketPair pair = makePair();
    const auto write = [&] {
        pair.writer.sendAll(bytes.data(), bytes.size());
        pair.writer.shutdownBoth();
    };
    // what fits the socket's buffer is written at once; a longer stream needs a writer thread
    std::thread writer;
    if (bytes.size() <= kInlineWrite) {
        write();
    } else {
        writer = std::thread(write);
    }
    std::vector<FixmlFrameRead> frames;
    FixmlFrameReader reader(kind, kCap);
    for (;;) {
        FixmlFrameRead frame = buffered ? reader.next(pair.reader) : readFixmlFrame(pair.reader, kind, kCap);
        const bool ok = frame.status == FixmlReadStatus::Ok;
        frames.push_back(std::move(frame));
        if (!ok) break;
    }
    // a reader stops at the first frame it cannot take: the writer may still be sending
    pair.reader.shutdownBoth();
    if (writer.joinable()) writer.join();
    return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const auto kind = static_cast<FixmlFrameKind>(input.byte() % 3);
    const std::string_view bytes = input.rest();

    std::size_t consumed = 0;
    const auto frames = readStream(bytes, kind);
    // the buffered reader takes the same stream the same way
    const auto viaBuffer = readStream(bytes, kind, true);
    FUZZ_CHECK(viaBuffer.size() == frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        FUZZ_CHECK(viaBuffer[i].status == frames[i].status);
        FUZZ_CHECK(viaBuffer[i].text == frames[i].text);
        FUZZ_CHECK(viaBuffer[i].length == frames[i].length);
    }
    for (const FixmlFrameRead& frame : frames) {
        switch (frame.status) {
        case FixmlReadStatus::Ok:
            FUZZ_CHECK(frame.length <= kCap);
            FUZZ_CHECK(frame.text.size() == frame.length ||
                       (kind == FixmlFrameKind::Request && frame.text.size() + 1 == frame.length));
            consumed += 4 + frame.length;
            break;
        case FixmlReadStatus::Closed:
            FUZZ_CHECK(consumed == bytes.size());
            break;
        case FixmlReadStatus::TooLarge:
            FUZZ_CHECK(frame.length > kCap);
            FUZZ_CHECK(frame.text.empty());
            break;
        case FixmlReadStatus::Failed:
            FUZZ_CHECK(frame.text.empty());
            break;
        }
    }
    FUZZ_CHECK(consumed <= bytes.size());

    // our own frame of these bytes reads back as them
    const std::string_view text = bytes.substr(0, kCap - 1);
    const auto back = readStream(encodeFixmlFrame(text, kind), kind);
    FUZZ_CHECK(back.front().status == FixmlReadStatus::Ok);
    FUZZ_CHECK(back.front().text == text);
    return 0;
}
