/*
 * Keeps the filter list under the module state's mutex, which every method takes for its whole
 * run. add drops the oldest filter once kLimit is reached. copyMatching appends the message to the
 * work file once for each non-empty filter the message contains, opening the file anew for each
 * match.
 */
#include "plugin/fixml/client_filters.h"

#include <fstream>
#include <mutex>

#include "plugin/base/module_state.h"
#include "plugin/log/log.h"

namespace zelvo {

void ClientFilters::add(std::string_view filter) {
    std::lock_guard state(state_.stateMutex);
    if (filters_.size() >= kLimit) filters_.erase(filters_.begin());
    filters_.emplace_back(filter);
}

std::vector<std::string> ClientFilters::texts() const {
    std::lock_guard state(state_.stateMutex);
    return filters_;
}

void ClientFilters::clear() {
    std::lock_guard state(state_.stateMutex);
    filters_.clear();
}

int ClientFilters::copyMatching(std::string_view message) {
    std::lock_guard state(state_.stateMutex);
    int copies = 0;
    for (const auto& f : filters_) {
        // An empty filter is skipped, since find of an empty text would match every message.
        if (f.empty() || message.find(f) == std::string_view::npos) continue;
        std::ofstream out(state_.workFile(kFileName), std::ios::binary | std::ios::app);
        // one message a line: a peer's line breaks would split it
        out << lineSafe(message) << "\r\n";
        // Counts a copy only when the stream is still good after the write, so a file that fails
        // to open adds nothing.
        if (out) ++copies;
    }
    return copies;
}

}  // namespace zelvo
