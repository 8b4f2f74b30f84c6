/*
 * Builds WAVE file bytes for the sound tests, so that each test can produce a valid file or a
 * damaged one. riffChunk frames a body as a chunk; formatChunk and toneDataChunk fill in the "fmt
 * " and "data" bodies. riffWave wraps the chunks in the RIFF header, and writeBytes puts the
 * result on disk.
 */
#include "panel/tests/wave_bytes.h"

#include <cmath>
#include <fstream>
#include <numbers>

namespace zelvo::panel::test {

namespace {

// Takes the low `bytes` bytes of `value`, least significant first; for example le(0x1234, 2) gives
// the bytes 0x34, 0x12.
std::string le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

}  // namespace

std::string riffChunk(std::string_view id, std::string_view body) {
    std::string out(id);
    out += le(static_cast<std::uint32_t>(body.size()), 4);
    out += body;
    // The pad byte is not counted in the length field, so a 5-byte body yields 8 + 5 + 1 = 14
    // bytes.
    if (body.size() % 2 != 0) out += '\0';
    return out;
}

std::string formatChunk(std::uint16_t formatTag) {
    constexpr std::uint32_t rate = 8000;
    // The fields after the tag are: 1 channel, 8000 samples a second, 16000 bytes a second, a
    // block of 2 bytes and 16 bits a sample.
    return riffChunk("fmt ", le(formatTag, 2) + le(1, 2) + le(rate, 4) + le(rate * 2, 4) + le(2, 2) + le(16, 2));
}

std::string toneDataChunk(std::uint32_t samples) {
    std::string body;
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A 660 Hz sine with a peak of 6000, well inside the 16-bit range; the cast to uint16_t
        // keeps the two's-complement bytes of negative samples.
        const auto v = static_cast<std::int16_t>(6000 * std::sin(2 * std::numbers::pi * 660 * i / 8000));
        body += le(static_cast<std::uint16_t>(v), 2);
    }
    return riffChunk("data", body);
}

std::string riffWave(const std::vector<std::string>& chunks) {
    std::string body = "WAVE";
    for (const std::string& c : chunks) body += c;
    // The RIFF length covers "WAVE" and the chunks but not its own 8-byte header.
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// 800 samples at 8000 Hz is a tenth of a second, so the file is 12 + 24 + 1608 = 1644 bytes.
std::string toneWave() { return riffWave({formatChunk(), toneDataChunk(800)}); }

void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zelvo::panel::test
