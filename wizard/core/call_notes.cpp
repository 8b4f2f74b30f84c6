/*
 * Keeps the entries sorted in ASCII-case-insensitive byte order, so entry finds a text by binary
 * search and inserts a missing one in its place with number 0.
 */
#include "wizard/core/call_notes.h"

#include <algorithm>

#include "platform/ascii_text.h"

namespace zelvo::wizard {

namespace {

bool lessIgnoringCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(platform::asciiLower(x)) <
               static_cast<unsigned char>(platform::asciiLower(y));
    });
}

}  // namespace

CallNotes::Entry& CallNotes::entry(std::string_view text) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), text,
                               [](const Entry& e, std::string_view t) { return lessIgnoringCase(e.text, t); });
    // A text equal to an entry except for case returns that entry, which keeps the spelling stored
    // first.
    if (it != entries_.end() && platform::equalsIgnoreCase(it->text, text)) return *it;
    return *entries_.insert(it, Entry{std::string(text), 0});
}

}  // namespace zelvo::wizard
