#pragma once
// One connection of the command server without its socket: the received bytes are cut into
// command lines, each line is matched and handed to its word's handler, and the reply follows
// the handler.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/command_reader.h"

namespace zelvo::panel {

// A handler gets the matched line: its parameters are P0, P1 ...
using CommandHandler = std::function<void(const protocol::CommandLine&)>;

struct CommandItem {
    protocol::CommandWord word;
    CommandHandler handler;  // empty: the line is only answered (OK)
};

// The handler list, in the order its words are matched.
using CommandTable = std::vector<CommandItem>;

class CommandDispatcher {
public:
    // Gets the bytes of each reply, in order, right after the line's handler has run.
    using ReplyWriter = std::function<void(std::string_view bytes)>;
    // Told of every over-long line that was dropped unread (its length in characters).
    using DropNotice = std::function<void(std::size_t units)>;

    CommandDispatcher(CommandTable table, ReplyWriter writer, DropNotice dropped = {});

    // Handles every line the bytes complete, in order: the handler of a word of the table
    // (none for a word outside it), then the reply: "200", "200 " + the line for a word the
    // table does not hold, "500 Unknown Internal Error" when the handler threw. A line split
    // over two feeds is handled once, when its end arrives.
    void feed(std::string_view bytes);

private:
    const CommandItem* itemFor(protocol::CommandWord word) const;

    CommandTable table_;
    ReplyWriter writer_;
    DropNotice dropped_;
    protocol::CommandLineReader reader_;
};

}  // namespace zelvo::panel
