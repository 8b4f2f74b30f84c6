/*
 * Checks that a WAVE file's "data" chunk fits inside the file by walking its RIFF chunk headers.
 * Only the 12-byte RIFF header and each 8-byte chunk header are read; chunk bodies are skipped
 * with seekg.
 */
#include "panel/core/wave_file.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace zelvo::panel {

namespace {

std::uint32_t le32(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    // This assembles a little-endian 32-bit number from four bytes, whatever the byte order of the
    // host.
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

}  // namespace

bool isCompleteWaveFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    const auto size = static_cast<std::uint64_t>(file.tellg());
    file.seekg(0);
    std::array<char, 12> riff{};
    if (size < riff.size() || !file.read(riff.data(), riff.size())) return false;
    if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) return false;

    std::uint64_t at = riff.size();
    std::array<char, 8> chunk{};
    // The loop stops once fewer than 8 bytes remain for a header, and a file with no "data" chunk
    // then gives false.
    while (at + chunk.size() <= size) {
        file.seekg(static_cast<std::streamoff>(at));
        if (!file.read(chunk.data(), chunk.size())) return false;
        const std::uint64_t length = le32(chunk.data() + 4);
        const std::uint64_t body = at + chunk.size();
        // For example, a 1000-byte file with the data header at 36 and length 1000 has its body at
        // 44, and 1044 > 1000 gives false.
        if (std::memcmp(chunk.data(), "data", 4) == 0) return body + length <= size;
        // The sums are 64-bit, so a length near 2^32 cannot wrap around past the size check.
        at = body + length + (length & 1);  // chunks are padded to an even length
    }
    return false;
}

}  // namespace zelvo::panel
