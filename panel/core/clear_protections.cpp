/*
 * Builds the clear-protections dialog's list as the instrument captions, sorted letter case aside.
 * It turns the list's tick flags into one reset message per ticked caption.
 */
#include "panel/core/clear_protections.h"

#include <algorithm>

#include "platform/ascii_text.h"
#include "protocol/panel_message.h"

namespace zelvo::panel {

std::vector<std::string> protectionRows(const InstrumentRows& rows) {
    std::vector<std::string> captions;
    captions.reserve(rows.rows().size());
    for (const InstrumentRows::Row& row : rows.rows()) captions.push_back(row.caption);
    // The stable sort keeps captions that differ only in case in their order among the instrument
    // rows.
    std::stable_sort(captions.begin(), captions.end(),
                     [](const std::string& a, const std::string& b) { return platform::lessIgnoreCase(a, b); });
    return captions;
}

std::vector<std::string> resetProtectionMessages(const std::vector<std::string>& rows,
                                                 const std::vector<bool>& ticked) {
    std::vector<std::string> messages;
    // The loop stops at the shorter of the two lists, so rows without a flag and flags without a
    // row send nothing.
    for (std::size_t i = 0; i < rows.size() && i < ticked.size(); ++i) {
        if (ticked[i]) messages.push_back(protocol::msg::resetSecurity(rows[i]));
    }
    return messages;
}

}  // namespace zelvo::panel
