/*
 * Tests the length-prefixed frames used on the FIXML sockets. Each frame is a 4-byte little-endian
 * length followed by the body. The length rule depends on the frame kind, and the tests cover
 * `fixmlFrameLength` and `encodeFixmlFrame` directly. They then send bytes through a local socket
 * pair into `readFixmlFrame` or the buffered `FixmlFrameReader` and check the status, text, length
 * and error each read returns. A shared `framesOf` helper reads a whole stream until the first
 * result that is not Ok, so the two readers can be compared result by result.
 */
#include "protocol/fixml_frame.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/socket.h"

namespace zelvo::protocol {
namespace {

using platform::TcpSocket;

// Two connected stream sockets in this process: what one writes, the other reads.
struct SocketPair {
    // If socketpair fails, both sockets stay default-constructed, so each test checks
    // `reader.valid()` before using them.
    SocketPair() {
        int fds[2] = {-1, -1};
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0) {
            reader = TcpSocket(fds[0]);
            writer = TcpSocket(fds[1]);
        }
    }
    void write(const std::string& bytes) { ASSERT_TRUE(writer.sendAll(bytes.data(), bytes.size())); }
    TcpSocket reader;
    TcpSocket writer;
};

// Builds raw bytes from ints, so headers can hold zero bytes and values above 0x7F that a string
// literal would end or mangle.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Headers are little-endian: { 0x10, 0, 0, 0x01 } is 0x01000010 = 2^24 + 16 for Notification and
// Request. SyncAnswer keeps only the low three bytes, which gives 16.
TEST(FixmlFrame, LengthRulesPerKind) {
    struct Case {
        std::array<std::uint8_t, 4> header;
        FixmlFrameKind kind;
        std::uint32_t length;
    };
    const Case cases[] = {
        {{0x10, 0x00, 0x00, 0x01}, FixmlFrameKind::SyncAnswer, 16},  // the top byte is ignored
        {{0x10, 0x00, 0x00, 0x01}, FixmlFrameKind::Notification, (1u << 24) + 16},
        {{0x10, 0x00, 0x00, 0x01}, FixmlFrameKind::Request, (1u << 24) + 16},
        {{0xFF, 0xFF, 0xFF, 0xFF}, FixmlFrameKind::SyncAnswer, 0xFFFFFFu},
        {{0xFF, 0xFF, 0xFF, 0xFF}, FixmlFrameKind::Notification, 0xFFFFFFFFu},
        {{0x01, 0x02, 0x03, 0x00}, FixmlFrameKind::Notification, 0x030201u},
    };
    for (const Case& c : cases) EXPECT_EQ(fixmlFrameLength(c.header, c.kind), c.length);
}

// A Request's length counts a trailing NUL: 100 characters become header 101 and a frame of 105
// bytes. A SyncAnswer carries no NUL, and an empty Notification is a bare zero header.
TEST(FixmlFrame, RequestCountsAndCarriesItsNul) {
    const std::string text(100, 'x');
    std::string frame = encodeFixmlFrame(text, FixmlFrameKind::Request);
    ASSERT_EQ(frame.size(), 4u + 101u);
    EXPECT_EQ(frame.substr(0, 4), bytes({101, 0, 0, 0}));
    EXPECT_EQ(frame.substr(4, 100), text);
    EXPECT_EQ(frame.back(), '\0');

    std::string answer = encodeFixmlFrame("abc", FixmlFrameKind::SyncAnswer);
    EXPECT_EQ(answer, bytes({3, 0, 0, 0}) + "abc");
    EXPECT_EQ(encodeFixmlFrame("", FixmlFrameKind::Notification), bytes({0, 0, 0, 0}));
}

// Three length bytes hold at most 0xFFFFFF, so a 2^24-byte answer makes `encodeFixmlFrame` return
// an empty string. One byte less still gets framed.
TEST(FixmlFrame, SyncAnswerTooLongForThreeLengthBytesIsNotFramed) {
    const std::string big(1u << 24, 'a');
    EXPECT_TRUE(encodeFixmlFrame(big, FixmlFrameKind::SyncAnswer).empty());
    EXPECT_EQ(encodeFixmlFrame(std::string_view(big).substr(1), FixmlFrameKind::SyncAnswer).size(), 4u + big.size() - 1);
}

// The reader strips the NUL from the text but reports the length from the header: 8 characters
// plus the NUL make 9.
TEST(FixmlFrame, RequestRoundTripDropsTheNul) {
    SocketPair pair;
    ASSERT_TRUE(pair.reader.valid());
    ASSERT_TRUE(writeFixmlFrame(pair.writer, "<FIXML/>", FixmlFrameKind::Request));
    FixmlFrameRead got = readFixmlFrame(pair.reader, FixmlFrameKind::Request);
    ASSERT_EQ(got.status, FixmlReadStatus::Ok);
    EXPECT_EQ(got.text, "<FIXML/>");
    EXPECT_EQ(got.length, 9u);
}

// Reading the second frame correctly shows the first read took exactly 16 body bytes, despite the
// 0x01 in the top header byte.
TEST(FixmlFrame, SyncAnswerWithTopByteSetReadsSixteenBytesAndStaysInStep) {
    SocketPair pair;
    ASSERT_TRUE(pair.reader.valid());
    pair.write(bytes({0x10, 0, 0, 0x01}) + std::string(16, 'a') + bytes({2, 0, 0, 0}) + "ok");
    FixmlFrameRead first = readFixmlFrame(pair.reader, FixmlFrameKind::SyncAnswer);
    ASSERT_EQ(first.status, FixmlReadStatus::Ok);
    EXPECT_EQ(first.text, std::string(16, 'a'));
    FixmlFrameRead second = readFixmlFrame(pair.reader, FixmlFrameKind::SyncAnswer);
    ASSERT_EQ(second.status, FixmlReadStatus::Ok);
    EXPECT_EQ(second.text, "ok");
}

// A frame above the cap is refused after the header alone, with the announced length reported and
// the text left empty.
TEST(FixmlFrame, AnnouncedLengthAboveTheCapFailsBeforeReadingTheBody) {
    SocketPair pair;
    ASSERT_TRUE(pair.reader.valid());
    // 2^24 + 16 on the notification port is above the default cap of 16 MiB.
    pair.write(bytes({0x10, 0, 0, 0x01}) + "body");
    FixmlFrameRead got = readFixmlFrame(pair.reader, FixmlFrameKind::Notification);
    EXPECT_EQ(got.status, FixmlReadStatus::TooLarge);
    EXPECT_EQ(got.length, (1u << 24) + 16);
    EXPECT_TRUE(got.text.empty());
    // The body was left unread.
    char rest[4] = {};
    ASSERT_TRUE(pair.reader.recvExact(rest, 4));
    EXPECT_EQ(std::string(rest, 4), "body");

    // A smaller cap of the caller's own applies the same way; the cap itself is allowed.
    pair.write(bytes({5, 0, 0, 0}) + "12345" + bytes({4, 0, 0, 0}) + "1234");
    // With a cap of 4, a 5-byte body is TooLarge. The test then skips those 5 bytes itself,
    // because the reader leaves them in the socket.
    EXPECT_EQ(readFixmlFrame(pair.reader, FixmlFrameKind::Notification, 4).status, FixmlReadStatus::TooLarge);
    char skipped[5];
    ASSERT_TRUE(pair.reader.recvExact(skipped, 5));
    FixmlFrameRead atCap = readFixmlFrame(pair.reader, FixmlFrameKind::Notification, 4);
    EXPECT_EQ(atCap.status, FixmlReadStatus::Ok);
    EXPECT_EQ(atCap.text, "1234");
}

// The three cases show that end of stream is Closed only at a frame boundary. Two header bytes, or
// 4 of 8 announced body bytes, followed by a close give Failed.
TEST(FixmlFrame, CloseBetweenFramesIsClosedButInsideAFrameIsFailed) {
    {
        SocketPair pair;
        ASSERT_TRUE(pair.reader.valid());
        pair.writer.close();
        EXPECT_EQ(readFixmlFrame(pair.reader, FixmlFrameKind::Notification).status, FixmlReadStatus::Closed);
    }
    {
        SocketPair pair;
        ASSERT_TRUE(pair.reader.valid());
        pair.write(bytes({8, 0}));
        pair.writer.close();
        EXPECT_EQ(readFixmlFrame(pair.reader, FixmlFrameKind::Notification).status, FixmlReadStatus::Failed);
    }
    {
        SocketPair pair;
        ASSERT_TRUE(pair.reader.valid());
        pair.write(bytes({8, 0, 0, 0}) + "half");
        pair.writer.close();
        FixmlFrameRead got = readFixmlFrame(pair.reader, FixmlFrameKind::SyncAnswer);
        EXPECT_EQ(got.status, FixmlReadStatus::Failed);
        EXPECT_TRUE(got.text.empty());
    }
}

// With a 50 ms receive timeout and a body that never completes, the read fails and carries a
// nonzero error.
TEST(FixmlFrame, ReceiveTimeOutIsAFailure) {
    SocketPair pair;
    ASSERT_TRUE(pair.reader.valid());
    ASSERT_TRUE(pair.reader.setRecvTimeoutMs(50));
    pair.write(bytes({8, 0, 0, 0}) + "half");  // the rest never comes
    FixmlFrameRead got = readFixmlFrame(pair.reader, FixmlFrameKind::SyncAnswer);
    EXPECT_EQ(got.status, FixmlReadStatus::Failed);
    EXPECT_NE(got.error, 0);
}

// Every frame a stream holds, as one reader takes them, up to the first that is not Ok.
template <class Read>
std::vector<FixmlFrameRead> framesOf(const std::string& stream, Read read) {
    // Shutting down the writer after sending the whole stream lets the reader reach end of stream,
    // so every case ends in a non-Ok result and the loop stops.
    SocketPair pair;
    EXPECT_TRUE(pair.reader.valid());
    pair.write(stream);
    pair.writer.shutdownBoth();
    std::vector<FixmlFrameRead> frames;
    for (;;) {
        frames.push_back(read(pair.reader));
        if (frames.back().status != FixmlReadStatus::Ok) return frames;
    }
}

// Each case runs the same stream through the buffered reader and the plain reader and requires
// identical results. The count is `okFrames + 1` because the final non-Ok result is included.
TEST(FixmlFrame, TheBufferedReaderTakesEveryStreamAsTheFrameByFrameReader) {
    const std::string big(100 * 1024, 'b');  // more than one receive of the reader
    struct Case {
        const char* name;
        FixmlFrameKind kind;
        std::string stream;
        std::size_t okFrames;
        FixmlReadStatus last;
    } cases[] = {
        {"a burst", FixmlFrameKind::Notification,
         encodeFixmlFrame("<a/>", FixmlFrameKind::Notification) + encodeFixmlFrame("", FixmlFrameKind::Notification) +
             encodeFixmlFrame("<bb/>", FixmlFrameKind::Notification),
         3, FixmlReadStatus::Closed},
        {"a body larger than the buffer", FixmlFrameKind::Notification,
         encodeFixmlFrame(big, FixmlFrameKind::Notification) + encodeFixmlFrame("<a/>", FixmlFrameKind::Notification), 2,
         FixmlReadStatus::Closed},
        {"closed inside a header", FixmlFrameKind::Notification,
         encodeFixmlFrame("<a/>", FixmlFrameKind::Notification) + bytes({8, 0}), 1, FixmlReadStatus::Failed},
        {"closed inside a body", FixmlFrameKind::Notification,
         encodeFixmlFrame("<a/>", FixmlFrameKind::Notification) + bytes({8, 0, 0, 0}) + "half", 1,
         FixmlReadStatus::Failed},
        {"above the cap", FixmlFrameKind::Notification,
         encodeFixmlFrame("<a/>", FixmlFrameKind::Notification) + bytes({0x10, 0, 0, 0x01}) + "body", 1,
         FixmlReadStatus::TooLarge},
        {"requests lose their NUL", FixmlFrameKind::Request,
         encodeFixmlFrame("<a/>", FixmlFrameKind::Request) + encodeFixmlFrame("<b/>", FixmlFrameKind::Request), 2,
         FixmlReadStatus::Closed},
        {"answers ignore the top length byte", FixmlFrameKind::SyncAnswer,
         bytes({4, 0, 0, 0x7F}) + "<a/>" + bytes({2, 0, 0, 0}) + "ok", 2, FixmlReadStatus::Closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh buffered reader per case, so bytes buffered in one case cannot leak into the
        // next.
        FixmlFrameReader buffered(c.kind);
        const auto got = framesOf(c.stream, [&](TcpSocket& s) { return buffered.next(s); });
        const auto expected = framesOf(c.stream, [&](TcpSocket& s) { return readFixmlFrame(s, c.kind); });
        ASSERT_EQ(got.size(), c.okFrames + 1);
        EXPECT_EQ(got.back().status, c.last);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].status, expected[i].status) << i;
            EXPECT_EQ(got[i].text, expected[i].text) << i;
            EXPECT_EQ(got[i].length, expected[i].length) << i;
            EXPECT_EQ(got[i].error, expected[i].error) << i;
        }
    }
}

// A writer thread sends the stream one byte per write while the main thread reads. The buffered
// reader must therefore assemble frames from every possible split of header and body.
TEST(FixmlFrame, TheBufferedReaderWaitsForTheRestOfAFrameSentInPieces) {
    SocketPair pair;
    ASSERT_TRUE(pair.reader.valid());
    FixmlFrameReader frames(FixmlFrameKind::Notification);
    const std::string stream = encodeFixmlFrame("<first/>", FixmlFrameKind::Notification) +
                               encodeFixmlFrame("<second/>", FixmlFrameKind::Notification);
    std::thread writer([&] {
        // one byte at a time: every split of header and body
        for (char c : stream) pair.write(std::string(1, c));
    });
    const FixmlFrameRead first = frames.next(pair.reader);
    const FixmlFrameRead second = frames.next(pair.reader);
    // The writer is joined only after both reads, because the reads are what drain its bytes.
    writer.join();
    EXPECT_EQ(first.status, FixmlReadStatus::Ok);
    EXPECT_EQ(first.text, "<first/>");
    EXPECT_EQ(second.status, FixmlReadStatus::Ok);
    EXPECT_EQ(second.text, "<second/>");
}

}  // namespace
}  // namespace zelvo::protocol
