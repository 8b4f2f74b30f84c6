// One order line of the order file: any text reads into a record, the record's line reads back
// as the same line, an answer merges once (a second merge of it changes nothing), and the
// record's ORDER line reads on the panel's side.
#include <string>

#include "fuzz/fuzz_support.h"
#include "plugin/orders/order_merge.h"
#include "protocol/command_reader.h"
#include "protocol/zelvo_order.h"

using namespace zelvo::protocol;
using zelvo::merge;
using zelvo::MergeResult;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zelvo::fuzz::FuzzInput input(data, size);
    const std::size_t ordTypeLimit = input.byte() % 2 == 0 ? orderLimit::ordType : orderLimit::panelOrdType;
    const std::string_view storedLine = input.upTo('\n');
    const std::string_view freshLine = input.rest();

    const zelvoOrder read = readOrderFileLine(storedLine, ordTypeLimit);
    const std::string written = orderFileLine(read);
    zelvoOrder stored = readOrderFileLine(written, ordTypeLimit);
    FUZZ_CHECK(orderFileLine(stored) == written);

    const zelvoOrder fresh = readOrderFileLine(freshLine, ordTypeLimit);
    merge(stored, fresh);
    const zelvoOrder merged = stored;
    const MergeResult second = merge(stored, fresh);
    FUZZ_CHECK(!second.changed);
    FUZZ_CHECK(stored == merged);

    const CommandLine line = matchCommandLine(orderCommandText(stored));
    FUZZ_CHECK(line.word == CommandWord::ORDER);
    FUZZ_CHECK(fillFromOrderCommand(line.params).ok);
    return 0;
}
