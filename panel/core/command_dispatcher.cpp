/*
 * Turns received bytes into replies: the reader collects whole lines, each line's word is looked
 * up in the table, and an unlisted word is answered as Unknown. A listed handler runs on the line,
 * and one framed reply per line goes to the writer, in the order the lines arrived.
 */
#include "panel/core/command_dispatcher.h"

#include "protocol/command_reply.h"

namespace zelvo::panel {

CommandDispatcher::CommandDispatcher(CommandTable table, ReplyWriter writer, DropNotice dropped)
    : table_(std::move(table)), writer_(std::move(writer)), dropped_(std::move(dropped)) {}

// The table is searched in order, so when two items share a word only the first is ever used.
const CommandItem* CommandDispatcher::itemFor(protocol::CommandWord word) const {
    for (const CommandItem& item : table_)
        if (item.word == word) return &item;
    return nullptr;
}

void CommandDispatcher::feed(std::string_view bytes) {
    reader_.feed(bytes);
    // The drop notice is called only when the reader lost units and a notice was given; the lost
    // count is taken once per feed.
    if (const std::size_t units = reader_.takeDroppedUnits(); units > 0 && dropped_) dropped_(units);
    while (auto text = reader_.nextLine()) {
        protocol::CommandLine line = protocol::matchCommandLine(*text);
        const CommandItem* item = itemFor(line.word);
        if (!item) line.word = protocol::CommandWord::Unknown;  // answered with the line
        // The reply is chosen before the handler runs, so what the handler does cannot change it;
        // only an exception replaces it.
        std::string reply = protocol::replyTextFor(line);
        if (item && item->handler) {
            try {
                item->handler(line);
            } catch (...) {
                // the connection goes on with the next line
                reply = protocol::exceptionReplyText();
            }
        }
        writer_(protocol::frameReply(reply));
    }
}

}  // namespace zelvo::panel
