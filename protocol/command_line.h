#pragma once
// Framing of one command line, library to panel: the text, one blank, LF and one U+0000, all in
// UTF-16LE with no length prefix.
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::protocol {

// A text from a peer (a business reject, an account number, a log detail ...) that goes into a
// command line or a file line: CR, LF and NUL become blanks, so it can never end a line early.
std::string sanitizeCommandText(std::string_view text);
// The same, appended to `out` (no copy of its own).
void appendSanitized(std::string& out, std::string_view text);

// The bytes that carry the command text on the wire. `text` is our 8-bit text (UTF-8). CR, LF and
// NUL inside the text are sent as blanks: the line end and terminator are the framing's alone.
std::string frameCommandLine(std::string_view text);
// The same bytes, appended to `out`.
void appendCommandLine(std::string& out, std::string_view text);

// Command lines framed one after another for one write, and which of them a write cut off after
// some bytes delivered whole.
class FramedCommandLines {
public:
    void add(std::string_view text);
    void clear();
    const std::string& bytes() const { return bytes_; }
    std::size_t count() const { return ends_.size(); }
    // The lines, from the first, whose every byte is among the first `sentBytes`.
    std::size_t wholeWithin(std::size_t sentBytes) const;

private:
    std::string bytes_;
    std::vector<std::size_t> ends_;  // where each line's bytes end
};

}  // namespace zelvo::protocol
