// The summary's headings and values for whole answer sets, and the unknown answer that must stop
// a generation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wizard/core/summary.h"

namespace zelvo::wizard {
namespace {

// Numbers as a Polish user writes them, enough for these cases.
std::string polish(double v) {
    // std::to_string prints six decimals, for example 12.25 gives "12.250000". Trailing zeros are
    // cut to give "12.25", and a bare trailing dot goes too, as in 1500.000000 to "1500." to
    // "1500". The dot then becomes a comma, giving "12,25".
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    for (auto& c : s)
        if (c == '.') c = ',';
    return s;
}

// "#" marks a heading.
std::vector<std::string> lines(const std::vector<SummaryNode>& nodes) {
    std::vector<std::string> out;
    // Headings get "# " so the expected lists show where each heading's values start.
    for (const auto& n : nodes) out.push_back((n.heading ? "# " : "") + n.text);
    return out;
}

TEST(Summary, ReadsEveryHeadingAndItsValuesFromTheSettings) {
    // Default-built settings give the first expected list. "5 minut" is passed in as the standard
    // interval's text.
    AflSettings plain;  // chart ticker, automatic account, PKC, 0 shares, chart interval
    EXPECT_EQ(lines(summaryNodes(plain, "5 minut", polish)),
              (std::vector<std::string>{
                  "# Walor:", "Nazwa pobierana z wykresu w Amibrokerze", "# Rachunek:", "Określany automatycznie",
                  "# Sygnały kupna/sprzedaży:", "Sygnał pada w bieżącej świeczce", "# Zlecenia - transakcje: ",
                  "Dopuszczalne wiele zleceń w świeczce", "Dopuszczalne wielokrotne zlecenia w tym samym kierunku. ",
                  "# Interwał:", "Pobierany z wykresu w Amibrokerze", "# Operuj pozycjami:",
                  "Dokup aby osiągnąć docelową wielkość (wartość) pozycji/Sprzedaj wszystko", "Wielkość pozycji = 0 szt.",
                  "# Parametry zleceń:", "Limit PKC", "# Odchylenie lub/i limit aktywacji względem:", "Nie ma zastosowania",
                  "# Limit aktywacji:", "Brak"}));

    AflSettings full;
    full.tickerMode = 1;
    full.tickerText = "KGHM";
    full.accountMode = 1;
    full.accountText = "00-22-123456";
    full.signalBar = 1;
    full.oneOrderPerBar = 1;
    full.reverseOnly = 1;
    full.intervalKind = 3;
    // A tick count of -100 is shown as "Tickowy 100", without the sign.
    full.intervalValue = -100;
    full.positionKind = 1;
    full.positionValue = 1500;
    // Order kind 2 shows its limit in percent, while activation mode 2 shows its value in zł/pkt.
    // Mode 1 gives percent instead, as a case below shows.
    full.orderKind = 2;
    full.limitValue = 1.5;
    full.referenceKind = 2;
    full.otherPrice = 99.9;
    full.activationMode = 2;
    full.activationValue = 0.5;
    EXPECT_EQ(lines(summaryNodes(full, "5 minut", polish)),
              (std::vector<std::string>{
                  "# Walor:", "KGHM", "# Rachunek:", "00-22-123456", "# Sygnały kupna/sprzedaży:",
                  " Sygnał pada w poprzedniej lub wcześniejszej świeczce", "# Zlecenia - transakcje: ",
                  "Tylko jedno zlecenie w świeczce", "Zlecenie tylko odwrotne do poprzedniego. ", "# Interwał:",
                  "Tickowy 100", "# Operuj pozycjami:",
                  "Dokup aby osiągnąć docelową wielkość (wartość) pozycji/Sprzedaj wszystko", "Wartość pozycji = 1500 zł",
                  "# Parametry zleceń:", "Limit z odchyleniem procentowym 1,5 %",
                  "# Odchylenie lub/i limit aktywacji względem:", "Inny kurs 99,9", "# Limit aktywacji:",
                  "Odchylenie od kursu odniesienia 0,5 zł/pkt."}));
}

// Each case changes one part of the default settings and checks only the values under one heading.
TEST(Summary, ValuesByKind) {
    struct Case {
        const char* what;
        void (*set)(AflSettings&);
        const char* heading;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"standard interval", [](AflSettings& s) { s.intervalKind = 1; }, "Interwał:", {"Standardowy 5 minut"}},
        {"seconds", [](AflSettings& s) { s.intervalKind = 2, s.intervalValue = 0; }, "Interwał:", {"Sekundowy 0"}},
        {"no interval answer", [](AflSettings& s) { s.intervalKind = -1; }, "Interwał:", {"?"}},
        {"left to the system", [](AflSettings& s) { s.positionMode = 1; }, "Operuj pozycjami:",
         {"Wielkość (wartość) pozycji określona przez system"}},
        {"fixed limit", [](AflSettings& s) { s.orderKind = 1, s.limitValue = 12.25; }, "Parametry zleceń:",
         {"Limit kwotowy 12,25 zł/pkt."}},
        {"no order kind", [](AflSettings& s) { s.orderKind = -1; }, "Parametry zleceń:", {"?"}},
        {"deviation from the last trade", [](AflSettings& s) { s.orderKind = 2, s.referenceKind = 1; },
         "Odchylenie lub/i limit aktywacji względem:", {"Kurs ostatniej transakcji"}},
        {"activation from the previous close", [](AflSettings& s) { s.activationMode = 1, s.activationValue = 2; },
         "Odchylenie lub/i limit aktywacji względem:", {"Kurs odniesienia (zamknięcie poprzedniego dnia)"}},
        {"activation in percent", [](AflSettings& s) { s.activationMode = 1, s.activationValue = 2; },
         "Limit aktywacji:", {"Odchylenie od kursu odniesienia 2 %"}},
        {"no reference answer", [](AflSettings& s) { s.orderKind = 2, s.referenceKind = -1; },
         "Odchylenie lub/i limit aktywacji względem:", {"?"}},
        {"no reference needed", [](AflSettings& s) { s.orderKind = 1, s.referenceKind = -1; },
         "Odchylenie lub/i limit aktywacji względem:", {"Nie ma zastosowania"}},
        {"a ticker mode of -1 counts as given", [](AflSettings& s) { s.tickerMode = -1; }, "Walor:", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AflSettings s;
        c.set(s);
        const auto nodes = summaryNodes(s, "5 minut", polish);
        std::vector<std::string> values;
        bool under = false;
        for (const auto& n : nodes) {
            // Every heading resets `under`, so only the values directly after the wanted heading
            // are collected.
            if (n.heading) under = n.text == c.heading;
            else if (under) values.push_back(n.text);
        }
        EXPECT_EQ(values, c.values);
        // In these cases an unknown answer is reported exactly when the heading's only value is
        // "?".
        EXPECT_EQ(holdsUnknownAnswer(nodes), c.values == std::vector<std::string>{"?"});
    }
}

}  // namespace
}  // namespace zelvo::wizard
