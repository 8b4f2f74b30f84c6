// The panel's side of the command channel: UTF-16LE bytes cut into lines in receives of any
// size, each line matched against the command words, ORDER lines read into an order record.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "protocol/command_line.h"
#include "protocol/command_reader.h"
#include "protocol/zelvo_order.h"

using namespace zelvo::protocol;

namespace {

std::vector<std::string> readLines(CommandLineReader& reader, std::string_view bytes, std::size_t chunk) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t n = std::min(chunk, bytes.size());
        reader.feed(bytes.substr(0, n));
        bytes.remove_prefix(n);
        while (auto line = reader.nextLine()) lines.push_back(std::move(*line));
    }
    return lines;
}

void checkMatch(const std::string& line) {
    const CommandLine matched = matchCommandLine(line);
    if (!matched.known()) {
        FUZZ_CHECK(matched.params.empty());
        return;
    }
    FUZZ_CHECK(!commandWordText(matched.word).empty());
    if (matched.word != CommandWord::ORDER) {
        for (const std::string& p : matched.params) FUZZ_CHECK(!p.empty());
        return;
    }
    const OrderCommandFill fill = fillFromOrderCommand(matched.params);
    FUZZ_CHECK(fill.ok == (matched.params.size() >= 14));
    if (!fill.ok) return;
    // what the library would send for this record reads back as the same record
    const std::string text = orderCommandText(fill.order);
    const OrderCommandFill again = fillFromOrderCommand(matchCommandLine(text).params);
    FUZZ_CHECK(again.ok);
    FUZZ_CHECK(orderCommandText(again.order) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zelvo::fuzz::FuzzInput input(data, size);
    const std::size_t chunk = 1 + input.byte() % 64;
    const std::size_t maxUnits = 16 + input.byte();
    const std::string_view bytes = input.rest();

    CommandLineReader reader(maxUnits);
    const std::vector<std::string> lines = readLines(reader, bytes, chunk);
    reader.takeDroppedUnits();
    for (const std::string& line : lines) {
        FUZZ_CHECK(!line.empty());
        FUZZ_CHECK(line.size() <= 3 * maxUnits);
        checkMatch(line);
        // the library's framing of a line gives the panel that line back (with the framing's blank)
        CommandLineReader again;
        const std::vector<std::string> back = readLines(again, frameCommandLine(line), 4096);
        FUZZ_CHECK(back.size() == 1);
        FUZZ_CHECK(back.front() == sanitizeCommandText(line) + " ");
    }
    return 0;
}
