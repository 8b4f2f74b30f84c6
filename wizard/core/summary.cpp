/*
 * Turns the generator's settings into the summary's nodes, pushing each heading before the one or
 * two values it holds, in a fixed order. Each numeric mode picks a fixed text, and a mode the
 * switches do not cover shows kUnknownAnswer, which holdsUnknownAnswer later finds among the value
 * nodes. Doubles go through the caller's formatDouble, and whole counts through std::to_string.
 */
#include "wizard/core/summary.h"

#include <algorithm>

namespace zelvo::wizard {

std::vector<SummaryNode> summaryNodes(const AflSettings& s, std::string_view standardInterval,
                                      const std::function<std::string(double)>& formatDouble) {
    std::vector<SummaryNode> nodes;
    const auto heading = [&](std::string text) { nodes.push_back({std::move(text), true}); };
    const auto value = [&](std::string text) { nodes.push_back({std::move(text), false}); };
    const std::string unknown(kUnknownAnswer);

    heading("Walor:");
    value(s.tickerMode != 0 ? s.tickerText : "Nazwa pobierana z wykresu w Amibrokerze");
    heading("Rachunek:");
    value(s.accountMode != 0 ? s.accountText : "Określany automatycznie");
    heading("Sygnały kupna/sprzedaży:");
    value(s.signalBar != 0 ? " Sygnał pada w poprzedniej lub wcześniejszej świeczce" : "Sygnał pada w bieżącej świeczce");
    heading("Zlecenia - transakcje: ");
    value(s.oneOrderPerBar != 0 ? "Tylko jedno zlecenie w świeczce" : "Dopuszczalne wiele zleceń w świeczce");
    value(s.reverseOnly != 0 ? "Zlecenie tylko odwrotne do poprzedniego. "
                             : "Dopuszczalne wielokrotne zlecenia w tym samym kierunku. ");

    heading("Interwał:");
    switch (s.intervalKind) {
    case 0: value("Pobierany z wykresu w Amibrokerze"); break;
    case 1: value("Standardowy " + std::string(standardInterval)); break;
    case 2: value("Sekundowy " + std::to_string(s.intervalValue)); break;
    // The value is shown negated, so an intervalValue of -100 reads as 100.
    case 3: value("Tickowy " + std::to_string(-static_cast<long long>(s.intervalValue))); break;
    default: value(unknown); break;
    }

    heading("Operuj pozycjami:");
    // A nonzero positionMode gives one value. Otherwise a second value follows: a money value when
    // positionKind is nonzero, else a piece count.
    if (s.positionMode != 0) {
        value("Wielkość (wartość) pozycji określona przez system");
    } else {
        value("Dokup aby osiągnąć docelową wielkość (wartość) pozycji/Sprzedaj wszystko");
        if (s.positionKind != 0)
            value("Wartość pozycji = " + formatDouble(s.positionValue) + " zł");
        else
            value("Wielkość pozycji = " + std::to_string(s.positionCount) + " szt.");
    }

    heading("Parametry zleceń:");
    switch (s.orderKind) {
    case 0: value("Limit PKC"); break;
    case 1: value("Limit kwotowy " + formatDouble(s.limitValue) + " zł/pkt."); break;
    case 2: value("Limit z odchyleniem procentowym " + formatDouble(s.limitValue) + " %"); break;
    default: value(unknown); break;
    }

    heading("Odchylenie lub/i limit aktywacji względem:");
    // The reference price is shown only where it is used, by order kind 2 or by any nonzero
    // activation mode. Otherwise a fixed not-applicable text is shown.
    if (s.orderKind == 2 || s.activationMode != 0) {
        switch (s.referenceKind) {
        case 0: value("Kurs odniesienia (zamknięcie poprzedniego dnia)"); break;
        case 1: value("Kurs ostatniej transakcji"); break;
        case 2: value("Inny kurs " + formatDouble(s.otherPrice)); break;
        default: value(unknown); break;
        }
    } else {
        value("Nie ma zastosowania");
    }

    heading("Limit aktywacji:");
    // An activationMode of 1 adds the percent sign, and any other nonzero mode adds the
    // money-per-point unit.
    if (s.activationMode != 0)
        value("Odchylenie od kursu odniesienia " + formatDouble(s.activationValue) +
              (s.activationMode == 1 ? " %" : " zł/pkt."));
    else
        value("Brak");
    return nodes;
}

bool holdsUnknownAnswer(const std::vector<SummaryNode>& nodes) {
    // Only value nodes are compared, so a heading never counts. A typed ticker or account text
    // equal to kUnknownAnswer counts as well.
    return std::any_of(nodes.begin(), nodes.end(),
                       [](const SummaryNode& n) { return !n.heading && n.text == kUnknownAnswer; });
}

}  // namespace zelvo::wizard
