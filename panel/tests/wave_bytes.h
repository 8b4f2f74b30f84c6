#pragma once
// WAVE files for the sound tests, built chunk by chunk.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::panel::test {

// A chunk: its id, its length (little-endian) and its body, padded to an even length.
std::string riffChunk(std::string_view id, std::string_view body);
// "fmt " of 16-bit mono samples at 8000 Hz; tag 1 is PCM, 85 MP3 inside a WAVE.
std::string formatChunk(std::uint16_t formatTag = 1);
// "data" with a tone of `samples` 16-bit samples.
std::string toneDataChunk(std::uint32_t samples);
// "RIFF", the length, "WAVE" and the chunks.
std::string riffWave(const std::vector<std::string>& chunks);
// A complete short tone.
std::string toneWave();

void writeBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zelvo::panel::test
