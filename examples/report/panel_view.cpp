/*
 * Reads the view report as newline-separated lines whose first tab-separated field names the kind,
 * and writes it window by window. viewLines filters one kind at a time, so the report is rescanned
 * for each section. Each section formats its fields by position through field(), which turns a
 * missing field into empty text.
 */
#include "examples/report/panel_view.h"

namespace zelvo::demo {

namespace {

// Always yields at least one field. An empty line gives one empty field, and a trailing tab gives
// an empty last field, e.g. "a\t" gives "a" and "".
std::vector<std::string> fields(std::string_view line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        out.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return out;
        start = tab + 1;
    }
}

std::string field(const std::vector<std::string>& f, std::size_t i) { return i < f.size() ? f[i] : std::string(); }

// "bold black", "italic grey" ... without the fields that say nothing
std::string looks(std::initializer_list<std::string> words) {
    // Empty fields, "-" and "plain" are dropped, and an empty result reads "plain", e.g. {"-",
    // "italic", "grey"} gives "italic grey".
    std::string out;
    for (const std::string& w : words) {
        if (w.empty() || w == "-" || w == "plain") continue;
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out.empty() ? "plain" : out;
}

}  // namespace

std::vector<std::vector<std::string>> viewLines(std::string_view view, std::string_view kind) {
    std::vector<std::vector<std::string>> out;
    std::size_t start = 0;
    // A last line without a newline is still read. Because start moves past each newline, a
    // trailing newline ends the loop with no extra empty line.
    while (start < view.size()) {
        std::size_t end = view.find('\n', start);
        if (end == std::string_view::npos) end = view.size();
        std::vector<std::string> f = fields(view.substr(start, end - start));
        if (!f.empty() && f[0] == kind) {
            f.erase(f.begin());
            out.push_back(std::move(f));
        }
        start = end + 1;
    }
    return out;
}

void writePanelView(std::string_view view, std::ostream& out) {
    if (view.empty()) {
        out << "  (the panel wrote no view report)\n";
        return;
    }
    for (const auto& f : viewLines(view, "caption")) out << "  Main window's caption: " << field(f, 0) << '\n';
    for (const auto& f : viewLines(view, "mode")) out << "  Trading mode: " << (f[0].empty() ? "(none chosen)" : f[0]) << '\n';

    const auto instruments = viewLines(view, "instrument");
    out << "  Instruments (" << instruments.size() << "):\n";
    for (const auto& f : instruments) {
        // Fields by position: the name, an optional extra shown after two spaces, the tick mark,
        // then up to three look words.
        out << "    " << field(f, 0) << (field(f, 1).empty() ? "" : "  " + field(f, 1)) << "  "
            << (field(f, 2) == "ticked" ? "ticked, " : "") << looks({field(f, 3), field(f, 4), field(f, 5)}) << '\n';
    }

    const auto orders = viewLines(view, "order");
    out << "  Order box (" << orders.size() << " items, newest first):\n";
    for (const auto& f : orders) {
        out << "    \"" << field(f, 0) << "\"  icon " << field(f, 1) << ", " << looks({field(f, 2), field(f, 3)})
            << (field(f, 4) == "selected" ? ", selected" : "") << '\n';
    }

    const auto accounts = viewLines(view, "account");
    out << "  Accounts window (" << accounts.size() << " rows):\n";
    for (const auto& f : accounts) {
        out << "    " << field(f, 0) << "  " << (field(f, 1).empty() ? "(no type)" : field(f, 1)) << "  cash "
            << field(f, 2) << "  free " << field(f, 3) << '\n';
    }

    for (const auto& f : viewLines(view, "manual")) {
        // A manual line whose first field is empty is not reported.
        if (!field(f, 0).empty()) out << "  Manual order window: " << field(f, 0) << " (" << field(f, 1) << ")\n";
    }
    for (const auto& f : viewLines(view, "alert")) {
        // Only an alert marked "shown" is reported; any other first field leaves it out.
        if (field(f, 0) == "shown") out << "  Alert window shown: " << field(f, 1) << '\n';
    }
    const auto actions = viewLines(view, "action");
    if (!actions.empty()) out << "  What the scripted user did:\n";
    for (const auto& f : actions) out << "    " << field(f, 0) << "  (" << field(f, 1) << ")\n";
}

}  // namespace zelvo::demo
