/*
 * Keeps the wizard's notes as styled lines. Appending splits text at each CR, LF or CR LF into
 * separate lines that share one style and size, and text() joins the lines back with CR LF.
 */
#include "wizard/core/notes_document.h"

namespace zelvo::wizard {

void NotesDocument::appendLine(std::string_view text) { appendStyledLine(text, FontStyle::regular, 0); }

void NotesDocument::appendStyledLine(std::string_view text, FontStyle style, int pointSize) {
    std::size_t start = 0;
    for (std::size_t i = 0;; ++i) {
        // A CR LF pair counts as one break, and a lone CR or LF counts as one each, so "a\n\nb"
        // adds three lines: "a", "" and "b".
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        lines_.push_back({std::string(text.substr(start, i - start)), style, pointSize});
        // Empty text still adds one empty line, because the line is pushed before this exit is
        // reached.
        if (i >= text.size()) return;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
}

std::string NotesDocument::text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) out += "\r\n";
        out += lines_[i].text;
    }
    return out;
}

}  // namespace zelvo::wizard
