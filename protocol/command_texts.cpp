/*
 * Builds each command text from its word and parameters, writing numbers through the
 * locale-independent helpers and passing every peer text through sanitizeCommandText so that it
 * cannot end the line. Words whose panel handler cuts at a closing letter get that letter here
 * (LOG an X, CLR a Q), and TRADING and SECURITY end with a blank.
 */
#include "protocol/command_texts.h"

#include "protocol/command_line.h"
#include "protocol/numbers.h"

namespace zelvo::protocol::cmd {

namespace {

std::string wordAndInt(std::string_view word, int value) {
    std::string out(word);
    out += ' ';
    appendInt(out, value);
    return out;
}

// Only the text is sanitized; the word is our own constant.
std::string wordAndText(std::string_view word, std::string_view text) {
    std::string out(word);
    out += ' ';
    out += sanitizeCommandText(text);
    return out;
}

// printf's "%<width>d" (blank-padded) and "%0<width>d" (zero-padded, after the sign).
void appendPadded(std::string& out, int value, std::size_t width, char pad) {
    // With pad 0 the sign goes first and counts toward the width: -5 at width 6 gives -00005,
    // while blank padding at width 8 gives six blanks and then -5.
    std::string digits = formatInt(value);
    if (pad == '0' && digits.front() == '-') {
        out += '-';
        digits.erase(0, 1);
        width = width > 0 ? width - 1 : 0;
    }
    if (digits.size() < width) {
        out.append(width - digits.size(), pad);
    }
    out += digits;
}

}  // namespace

std::string kiv(int statusKIV) { return wordAndInt("KIV", statusKIV); }
std::string name(std::string_view ticker) { return wordAndText("NAME", ticker); }
std::string snd(int sndCode) { return wordAndInt("SND", sndCode); }
std::string actions(int countActions) { return wordAndInt("ACTIONS", countActions); }

std::string acc(std::string_view account, double cash, double freeDeposit, int accountType) {
    std::string out = wordAndText("ACC", account);
    out += " CASH=";
    appendFixed(out, cash, 2);
    out += " FREE=";
    appendFixed(out, freeDeposit, 2);
    out += " TYPE=";
    appendInt(out, accountType);
    return out;
}

std::string tckStart() { return "TCK"; }

std::string tck(std::string_view ticker, int quantity, int blocked) {
    std::string out = wordAndText("TCK", ticker);
    out += ' ';
    appendInt(out, quantity);
    // A zero blocked quantity leaves out the bracketed part: TCK ABC 10, or TCK ABC 10 (3).
    if (blocked != 0) {
        out += " (";
        appendInt(out, blocked);
        out += ')';
    }
    return out;
}

std::string ordm(std::string_view ordId) { return wordAndText("ORDM", ordId); }
std::string ordmError() { return "ORDM ERROR"; }
std::string err(std::string_view text) { return wordAndText("ERR", text); }

std::string log(std::string_view prefix, std::string_view text, std::string_view detail) {
    std::string out = wordAndText("LOG", prefix);
    out += ' ';
    out += sanitizeCommandText(text);
    out += ' ';
    out += sanitizeCommandText(detail);
    // No blank comes before the X, which the panel's closing-letter rule strips from the end.
    out += 'X';
    return out;
}

std::string clr() { return "CLR Wyczyszczono stan zleceń - zmiana dat!Q"; }

std::string trading(std::string_view ticker, int flag) {
    std::string out = wordAndText("TRADING", ticker);
    out += ' ';
    appendInt(out, flag);
    out += ' ';
    return out;
}

std::string security(std::string_view ticker, int bits) {
    std::string out = wordAndText("SECURITY", ticker);
    out += ' ';
    appendInt(out, bits);
    out += ' ';
    return out;
}

std::string ord(int date, int time, std::string_view report) {
    std::string out = "ORD [";
    appendPadded(out, date, 8, ' ');
    out += ' ';
    // Date 1234567 and time 905 give ORD [ 1234567 000905] followed by the report.
    appendPadded(out, time, 6, '0');
    out += "] ";
    out += sanitizeCommandText(report);
    return out;
}

std::string ok() { return "OK"; }

}  // namespace zelvo::protocol::cmd
