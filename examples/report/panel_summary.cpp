/*
 * Turns the fake panel's recorded lines into a summary. Each line's text after the tab is matched
 * to a command word and added to a list for its kind, and the lists are then written section by
 * section, skipping empty ones. Link states are kept only when they change. Instruments and
 * accounts appear once each in first-seen order, with an account's text replaced by its latest
 * line. Positions come only from the last report, and each order's states form a trail without
 * consecutive repeats. Lines with no tab and the bare OK acknowledgement are not counted.
 */
#include "examples/report/panel_summary.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "examples/report/answer_words.h"
#include "protocol/command_reader.h"
#include "protocol/zelvo_order.h"

namespace zelvo::demo {
namespace {

using protocol::CommandWord;

// from_chars leaves value untouched when no digits lead the text, so the fallback comes back, e.g.
// "" or "x" gives 0.
int toInt(std::string_view text, int fallback = 0) {
    int value = fallback;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Only types 2, 4 and 8 get a name; any other number, including the 0 from a missing TYPE, reads
// as "other".
std::string accountType(int type) {
    switch (type) {
        case 2: return "shares";
        case 4: return "derivatives";
        case 8: return "IKE";
        default: return "other";
    }
}

// Codes 11, 1024 and -14 have their own words; every other code is told as an order state name.
std::string soundName(int code) {
    switch (code) {
        case 11: return "link to the trading application lost";
        case 1024: return "an order action failed";
        case -14: return "no such order";
        default: return orderStatusName(code);
    }
}

// "KEY=value" out of the ACC parameters.
std::string valueOf(const std::vector<std::string>& params, std::string_view key) {
    // Only a parameter that starts with the key followed directly by '=' matches, so TYPE does not
    // match TYPEX=1. The first match wins, and no match gives the empty text.
    for (const auto& p : params)
        if (p.size() > key.size() && p.compare(0, key.size(), key) == 0 && p[key.size()] == '=')
            return p.substr(key.size() + 1);
    return {};
}

// One order's history, keyed by ordId in trails; its what is overwritten by each later ORDER line
// for that id.
struct OrderTrail {
    std::string what;                   // "BUY 10 KGHM"
    std::vector<std::string> statuses;  // in the order they came, repeats left out
};

void writeList(std::ostream& out, std::string_view title, const std::vector<std::string>& items) {
    if (items.empty()) return;
    out << "  " << title << '\n';
    for (const auto& item : items) out << "      " << item << '\n';
}

}  // namespace

void writePanelSummary(std::string_view record, std::ostream& out) {
    std::vector<std::string> linkStates;
    std::vector<std::string> instruments;
    std::vector<std::string> accountOrder;
    std::map<std::string, std::string> accounts;
    std::vector<std::string> positions;
    std::vector<std::string> reports;
    std::vector<std::string> orderIds;
    std::map<std::string, OrderTrail> trails;
    std::vector<std::string> sounds;
    std::vector<std::string> errors;
    std::vector<std::string> others;  // TRADING, SECURITY, CLR, ORDM
    // Starts at -1 so that the first KIV line is recorded, whatever its state.
    int lastState = -1;
    // Stays -1 when no ACTIONS line came, and the count line is then left out.
    int operations = -1;
    std::size_t logLines = 0;
    std::size_t lines = 0;

    std::istringstream in{std::string(record)};
    std::string raw;
    while (std::getline(in, raw)) {
        const auto tab = raw.find('\t');
        if (tab == std::string::npos) continue;
        const std::string text = raw.substr(tab + 1);
        if (text == "OK") continue;  // the library's acknowledgement of a panel message
        ++lines;
        const protocol::CommandLine line = protocol::matchCommandLine(text);
        const auto& p = line.params;
        switch (line.word) {
            case CommandWord::KIV: {
                const int state = p.empty() ? 0 : toInt(p[0]);
                if (state != lastState) linkStates.push_back(linkStateWords(state));
                lastState = state;
                break;
            }
            case CommandWord::NAME:
                if (!p.empty() && std::find(instruments.begin(), instruments.end(), p[0]) == instruments.end())
                    instruments.push_back(p[0]);
                break;
            case CommandWord::ACC:
                if (!p.empty()) {
                    // The order of first sight is kept apart from the map, because the map would
                    // list accounts sorted by their number text.
                    if (!accounts.count(p[0])) accountOrder.push_back(p[0]);
                    accounts[p[0]] = p[0] + " (" + accountType(toInt(valueOf(p, "TYPE"))) + "): cash " +
                                     valueOf(p, "CASH") + ", free " + valueOf(p, "FREE");
                }
                break;
            case CommandWord::TCK:
                if (p.empty()) {
                    // An empty TCK starts a fresh report, so only the positions after the last
                    // empty TCK remain.
                    positions.clear();  // a new position report starts
                } else {
                    std::string position;
                    for (const auto& piece : p) position += (position.empty() ? "" : " ") + piece;
                    positions.push_back(position);
                }
                break;
            case CommandWord::ORD:
                if (!p.empty()) reports.push_back(p[0]);
                break;
            case CommandWord::ORDER: {
                const auto fill = protocol::fillFromOrderCommand(p);
                if (!fill.ok) break;
                const auto& o = fill.order;
                if (!trails.count(o.ordId)) orderIds.push_back(o.ordId);
                OrderTrail& trail = trails[o.ordId];
                trail.what = std::string(o.side == 1 ? "BUY " : "SELL ") + std::to_string(o.quantity) + " " + o.ticker;
                std::string state = orderStatusName(o.status);
                // A partial fill becomes part of the state, e.g. status 2 with 4 of 10 filled
                // reads "executed (4 filled)". A new fill count alone therefore counts as a new
                // state.
                if (o.filled > 0 && o.filled < o.quantity) state += " (" + std::to_string(o.filled) + " filled)";
                // Only a state that differs from the last one is added, so repeated reports
                // collapse, but a state can reappear after another, as in a -> b -> a.
                if (trail.statuses.empty() || trail.statuses.back() != state) trail.statuses.push_back(state);
                break;
            }
            case CommandWord::SND:
                if (!p.empty()) sounds.push_back(soundName(toInt(p[0])));
                break;
            case CommandWord::ERR:
                errors.push_back(p.empty() ? std::string() : p[0]);
                break;
            case CommandWord::LOG: ++logLines; break;
            case CommandWord::ACTIONS:
                if (!p.empty()) operations = toInt(p[0]);
                break;
            case CommandWord::OK: break;
            default: others.push_back(text); break;
        }
    }

    // lines counts every tabbed line except OK, including LOG and unmatched ones, so this appears
    // only when nothing at all was recorded.
    if (lines == 0) {
        out << "  (the panel received nothing)\n";
        return;
    }
    if (!linkStates.empty()) {
        std::string trail;
        for (const auto& s : linkStates) trail += (trail.empty() ? "" : "  ->  ") + s;
        out << "  Link to the trading application: " << trail << '\n';
    }
    if (!instruments.empty()) {
        std::string names;
        for (const auto& n : instruments) names += (names.empty() ? "" : ", ") + n;
        out << "  Instruments: " << names << '\n';
    }
    std::vector<std::string> accountLines;
    // accounts[a] always finds an entry, since a key enters accountOrder only in the same step
    // that fills the map.
    for (const auto& a : accountOrder) accountLines.push_back(accounts[a]);
    writeList(out, "Accounts:", accountLines);
    writeList(out, "Positions (the last report):", positions);
    writeList(out, "Order reports:", reports);
    std::vector<std::string> changes;
    for (const auto& id : orderIds) {
        const OrderTrail& t = trails[id];
        std::string states;
        for (const auto& s : t.statuses) states += (states.empty() ? "" : " -> ") + s;
        changes.push_back("order " + id + ", " + t.what + ": " + states);
    }
    writeList(out, "Order states:", changes);
    if (!sounds.empty()) {
        std::string names;
        for (const auto& s : sounds) names += (names.empty() ? "" : ", ") + s;
        out << "  Sounds: " << names << '\n';
    }
    writeList(out, "Errors shown:", errors);
    writeList(out, "Other lines:", others);
    if (operations >= 0) out << "  Order operations today: " << operations << '\n';
    out << "  Lines for the panel's log window: " << logLines << '\n';
}

}  // namespace zelvo::demo
