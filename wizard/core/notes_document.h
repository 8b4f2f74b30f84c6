#pragma once
// The notes the wizard shows the user (what a generation cut, warned about or could not do, the
// about box's text): lines of text, each with a font style and a size.
#include <string>
#include <string_view>
#include <vector>

#include "wizard/core/afl_document.h"

namespace zelvo::wizard {

struct NoteLine {
    std::string text;
    FontStyle style = FontStyle::regular;
    int pointSize = 0;  // 0: the editor's own size
};

class NotesDocument {
public:
    // Appends the text as new lines: every line break in it starts another line, so
    // "\r\nText" adds an empty line and then "Text".
    void appendLine(std::string_view text);
    // The same, with the style and size on every line the text adds.
    void appendStyledLine(std::string_view text, FontStyle style, int pointSize);

    void clear() { lines_.clear(); }
    bool empty() const { return lines_.empty(); }
    const std::vector<NoteLine>& lines() const { return lines_; }
    // The lines joined by CR LF.
    std::string text() const;

private:
    std::vector<NoteLine> lines_;
};

}  // namespace zelvo::wizard
