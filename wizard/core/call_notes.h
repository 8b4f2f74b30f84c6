#pragma once
// A list of note lines kept sorted without regard to case, duplicates ignored, each line with a
// number attached: what calls were cut (and how many), or which warning functions were seen.
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::wizard {

// Note lines name a function behind three blanks.
inline constexpr std::string_view kNoteIndent = "   ";

class CallNotes {
public:
    struct Entry {
        std::string text;
        int number = 0;
    };

    // The entry with this text (made when missing, in its sorted place).
    Entry& entry(std::string_view text);
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace zelvo::wizard
