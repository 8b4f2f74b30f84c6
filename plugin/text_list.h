#pragma once
// A list of owned texts, oldest first (client filters, and anything else that needs a plain list
// of copies with removal by position).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

class TextList {
public:
    // Appends a copy of the text.
    void appendText(std::string_view text) { texts_.emplace_back(text); }
    // Removes the text at `position` keeping the order of the others; a position outside
    // 0..count-1 changes nothing.
    void removeText(std::ptrdiff_t position);
    void clearTexts() { texts_.clear(); }

    std::size_t count() const { return texts_.size(); }
    bool empty() const { return texts_.empty(); }
    const std::string& at(std::size_t position) const { return texts_.at(position); }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    std::vector<std::string> texts_;
};

}  // namespace zelvo
