#pragma once
// Framing of one command line, library to panel: the text, one blank, LF and one U+0000, all in
// UTF-16LE with no length prefix.
#include <string>
#include <string_view>

namespace zelvo::protocol {

// A text from a peer (a business reject, an account number, a log detail ...) that goes into a
// command line or a file line: CR, LF and NUL become blanks, so it can never end a line early.
std::string sanitizeCommandText(std::string_view text);
// The same, appended to `out` (no copy of its own).
void appendSanitized(std::string& out, std::string_view text);

// The bytes that carry the command text on the wire. `text` is our 8-bit text (UTF-8). CR, LF and
// NUL inside the text are sent as blanks: the line end and terminator are the framing's alone.
std::string frameCommandLine(std::string_view text);

}  // namespace zelvo::protocol
