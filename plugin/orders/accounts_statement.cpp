// Reading a Statement element of the trading application into plain values.
#include <tinyxml2.h>

#include <charconv>
#include <cmath>

#include "plugin/base/ticker.h"
#include "plugin/log/log.h"
#include "plugin/orders/accounts.h"

namespace zelvo {

namespace {

std::string withoutBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

// from_chars takes a '-' but no '+'; a '+' before a digit or a point is dropped.
std::string_view afterPlus(std::string_view text) {
    if (text.size() >= 2 && text[0] == '+' && ((text[1] >= '0' && text[1] <= '9') || text[1] == '.'))
        text.remove_prefix(1);
    return text;
}

std::string_view attribute(const tinyxml2::XMLElement& e, const char* name) {
    const char* v = e.Attribute(name);
    return v ? std::string_view(v) : std::string_view();
}

}  // namespace

std::int32_t statementInteger(std::string_view text) {
    const std::string s = withoutBlanks(text);
    std::string_view v = afterPlus(s);
    std::int32_t value = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    (void)ptr;
    return ec == std::errc() ? value : 0;
}

double statementNumber(std::string_view text) {
    const std::string s = withoutBlanks(text);
    std::string_view v = afterPlus(s);
    double value = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value, std::chars_format::general);
    (void)ptr;
    if (ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

StatementContent readStatement(const tinyxml2::XMLElement& statement) {
    StatementContent out;
    out.account = attribute(statement, "Acct");

    // an account that is not marked "not IKE" is IKE; a type letter then overrides it
    out.type = equalsNoCase(attribute(statement, "ike"), "N") ? accountType::kOther : accountType::kIke;
    const std::string_view type = attribute(statement, "type");
    if (equalsNoCase(type, "P")) out.type = accountType::kDerivatives;
    if (equalsNoCase(type, "M")) out.type = accountType::kShares;

    for (auto* p = statement.FirstChildElement("Position"); p; p = p->NextSiblingElement("Position")) {
        const tinyxml2::XMLElement* instrument = p->FirstChildElement("Instrmt");
        if (!instrument || !instrument->Attribute("Sym")) continue;
        AccountPosition pos;
        pos.ticker = cutUtf8(attribute(*instrument, "Sym"), kTickerLimit);
        // a ticker that cannot travel in a TCK line or an order is of no use to anyone here
        if (!validTicker(pos.ticker)) continue;
        pos.instrumentId = cutUtf8(attribute(*instrument, "ID"), kInstrumentIdLimit);
        pos.quantity = statementInteger(attribute(*p, "Acc110"));
        pos.blocked = statementInteger(attribute(*p, "Acc120"));
        out.positions.push_back(std::move(pos));
    }

    for (auto* f = statement.FirstChildElement("Fund"); f; f = f->NextSiblingElement("Fund")) {
        const char* name = f->Attribute("name");
        const char* value = f->Attribute("value");
        if (!name || !value) continue;
        const double amount = statementNumber(value);
        if (equalsNoCase(name, "Cash"))
            out.cash = amount;
        else if (equalsNoCase(name, "FreeDeposit") || equalsNoCase(name, "Recivables"))
            out.freeDeposit = amount;
    }
    return out;
}

}  // namespace zelvo
