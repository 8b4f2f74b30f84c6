#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "testsupport/temp_dir.h"

namespace zelvo::fuzz {

void checkFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    // abort ends the run like a crash, so the fuzzer keeps the input that failed.
    std::abort();
}

std::uint8_t FuzzInput::byte() {
    // Once the input runs out, every further byte is 0.
    if (rest_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
}

std::string_view FuzzInput::upTo(char separator) {
    const std::size_t at = rest_.find(separator);
    const std::string_view piece = rest_.substr(0, at);
    // When the separator is missing, all of the rest is taken: "ab,c" split on ',' gives "ab" and
    // then "c".
    rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
    return piece;
}

std::string_view FuzzInput::rest() {
    const std::string_view all = rest_;
    rest_ = {};
    return all;
}

const std::filesystem::path& scratchDir() {
    // The lambda runs only on the first call. The environment therefore points into the folder
    // before a harness reads any settings, and the runtime folder is made readable only by its
    // owner.
    static const std::unique_ptr<test::TempDir> dir = [] {
        auto made = std::make_unique<test::TempDir>("zelvo-fuzz");
        const auto config = made->path() / "config";
        const auto runtime = made->path() / "runtime";
        std::filesystem::create_directories(config);
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        return made;
    }();
    return dir->path();
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The check comes after the write, so a short or failed write stops the run.
    FUZZ_CHECK(out.good());
}

}  // namespace zelvo::fuzz
