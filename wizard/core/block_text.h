#pragma once
// Assembling a code block: fixed pieces, and the explanatory pieces written only when the user
// asked for comments.
#include <string>
#include <string_view>
#include <utility>

#include "wizard/core/afl_settings.h"

namespace zelvo::wizard {

class BlockText {
public:
    explicit BlockText(const AflSettings& settings) : comments_(settings.withComments == 1) {}

    BlockText& operator<<(std::string_view piece) {
        text_ += piece;
        return *this;
    }
    BlockText& comment(std::string_view piece) {
        if (comments_) text_ += piece;
        return *this;
    }
    // code, the comment when comments are on, then a line break.
    BlockText& line(std::string_view code, std::string_view comment) {
        return (*this << code).comment(comment) << "\r\n";
    }
    std::string take() { return std::move(text_); }

private:
    bool comments_;
    std::string text_;
};

// A text argument of a generated call: the text between double quotes, as the user gave it.
inline std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

}  // namespace zelvo::wizard
