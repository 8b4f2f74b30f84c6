#pragma once
// What the harnesses share: a check that stops the run with a report, reading one input in
// pieces, and a scratch folder for the harnesses that work through files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

// A property the harness holds the code to: on failure the input is reported like a crash.
#define FUZZ_CHECK(condition) \
    ((condition) ? void(0) : ::zelvo::fuzz::checkFailed(#condition, __FILE__, __LINE__))

namespace zelvo::fuzz {

[[noreturn]] void checkFailed(const char* condition, const char* file, int line);

// One input taken apart front to back; whatever runs out gives empty pieces and zeros.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return rest_.empty(); }
    std::uint8_t byte();
    // The text up to the next `separator` (which is consumed), or all that is left.
    std::string_view upTo(char separator);
    std::string_view rest();

private:
    std::string_view rest_;
};

// A folder of this process under the temporary folder, removed at its end; XDG_CONFIG_HOME and
// XDG_RUNTIME_DIR point into it, so a harness never touches the user's own settings.
const std::filesystem::path& scratchDir();

// Writes the bytes as the whole file.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zelvo::fuzz
