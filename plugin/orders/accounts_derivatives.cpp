// The ticker prefixes of derivatives, from "ListaDerywatow.txt" in the working folder.
#include <fstream>
#include <mutex>

#include "plugin/base/module_state.h"
#include "plugin/log/log.h"
#include "plugin/orders/accounts.h"

namespace zelvo {

namespace {
// Loads derivative ticker prefixes from a file in the working folder and answers queries against
// them. The list is built without the lock and only swapped in under the state mutex. Queries take
// the same mutex, so they see either the old list or the new one, never a partial one. Before the
// first load there is no list, and isDerivative answers false.
constexpr const char* kDerivativesFile = "ListaDerywatow.txt";
}

int Accounts::loadDerivatives() {
    // read outside the state lock; only the swap of the finished list is guarded
    std::vector<std::string> prefixes;
    std::ifstream in(state_.workFile(kDerivativesFile), std::ios::binary);
    // A missing or unreadable file still installs an empty list, so derivativesLoaded becomes true
    // with 0 prefixes.
    if (in) {
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string_view rest(line);
            // An empty line adds nothing, and a long line is split into consecutive prefixes of at
            // most kDerivativePrefixLimit each.
            while (!rest.empty()) {
                std::string_view piece = cutUtf8(rest, kDerivativePrefixLimit);
                // A plain byte cut when cutUtf8 gives nothing, so the loop still advances.
                if (piece.empty()) piece = rest.substr(0, kDerivativePrefixLimit);
                prefixes.emplace_back(piece);
                rest.remove_prefix(piece.size());
            }
        }
    }
    std::lock_guard lock(state_.stateMutex);
    derivatives_ = std::move(prefixes);
    return static_cast<int>(derivatives_->size());
}

bool Accounts::derivativesLoaded() const {
    std::lock_guard lock(state_.stateMutex);
    return derivatives_.has_value();
}

std::vector<std::string> Accounts::derivativesList() const {
    std::lock_guard lock(state_.stateMutex);
    return derivatives_ ? *derivatives_ : std::vector<std::string>{};
}

bool Accounts::isDerivative(std::string_view ticker) const {
    std::lock_guard lock(state_.stateMutex);
    if (!derivatives_) return false;
    for (const auto& prefix : *derivatives_)
        if (ticker.starts_with(prefix)) return true;
    return false;
}

}  // namespace zelvo
