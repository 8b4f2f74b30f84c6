// The buy and sell sections with their limit and activation arguments, and the plot section.
#include <optional>

#include "wizard/core/block_text.h"
#include "wizard/core/code_blocks.h"
#include "wizard/core/number_format.h"

namespace zelvo::wizard {

namespace {

// Written in place of an argument the settings cannot give; the window's checks keep such
// settings away from generation.
constexpr std::string_view kError = "BŁĄD";

// The statements that put the reference price into `cena`; none for an unknown reference kind.
std::optional<std::string> referenceStatements(const AflSettings& s) {
    // With tickerMode 1 the close is read from the named ticker through FOREIGN, otherwise from
    // the chart's own C; the text ends with CR LF so that further statements can follow it.
    const std::string close = s.tickerMode == 1 ? "  cena = LastValue(FOREIGN(" + quoted(s.tickerText) + ", \"Close\"));\r\n"
                                                : std::string("  cena = LastValue(C);\r\n");
    switch (s.referenceKind) {
    // Kind 0 wraps the close in a daily time frame and restores the frame afterwards, kind 1 takes
    // the close as it is, and kind 2 writes the fixed otherPrice.
    case 0: return "  TimeFrameSet(inDaily);\r\n" + close + "  TimeFrameRestore();\r\n";
    case 1: return close;
    case 2: return "  cena = " + formatNumber(s.otherPrice) + ";\r\n";
    // makeGetLimAkt turns this into the error text, while makeGetLimit's deviation branch writes
    // the function with no reference statements.
    default: return std::nullopt;
    }
}

// An argument is either a plain expression or a whole function definition; only a definition
// contains the word "function", which is how makeBuy and makeSell tell the two apart.
bool isDefinition(std::string_view argument) { return argument.find("function") != std::string_view::npos; }

std::string signalLine(const AflSettings& s, std::string_view target, std::string_view signal, std::string_view canFlag) {
    std::string line = std::string(target) + " = ";
    // With signalBar 0 the signal is taken one bar back through Ref(..., -1); otherwise the
    // current bar's value is used.
    line += s.signalBar != 0 ? "LastValue(" + std::string(signal) + ")" : "LastValue(Ref(" + std::string(signal) + ", -1))";
    // With reverseOnly the side's static flag must also allow the order; Nz(..., 1) allows it
    // while the flag has never been set.
    if (s.reverseOnly) line += " && Nz(StaticVarGet(" + std::string(canFlag) + "), 1)";
    if (s.oneOrderPerBar) line += " && newbar";
    return line + ";\r\n";
}

// What makes the buy and the sell sections differ.
struct OrderSide {
    std::string_view signal;    // mBuy, mSell
    std::string_view quantity;  // pozycje (the target size), liczba (everything held)
    std::string_view id;        // idBuy, idSell
    std::string_view function;  // kivBuy, kivSell
    std::string_view canBuy;    // what a placed order leaves in the reverse-only flags
    std::string_view canSell;
    std::string_view flagsComment;
};

// After a buy the flags forbid buying and allow selling, and a sell does the reverse, so with
// reverseOnly the buy and sell orders alternate.
constexpr OrderSide kBuySide{"mBuy", "pozycje", "idBuy", "kivBuy", "0", "1",
                             "  // Znacznik kupna jest zerowany (kupno zabronione) a sprzedaży ustawiany (sprzedaż dozwolona)"};
constexpr OrderSide kSellSide{"mSell", "liczba", "idSell", "kivSell", "1", "0",
                              "  // Znacznik kupna jest ustawiany (kupno dozwolone) a sprzedaży zerowany (sprzedaż zabroniona)"};

// The order placed when the signal holds, and with reverse-only the flags it flips.
void orderSection(BlockText& b, const AflSettings& s, const OrderSide& side, std::string_view limit,
                  std::string_view activation) {
    // The order is placed only when the signal holds and the side's quantity is positive.
    b << "if(" << side.signal << " && (" << side.quantity << ">0))\r\n{\r\n";
    // pegOrders 1 selects the PEG variant of the order function; the arguments are the same for
    // both variants.
    b << "  " << side.id << " = " << side.function << (s.pegOrders == 1 ? "PEG(" : "(") << quoted(s.tickerText) << ", "
      << quoted(s.accountText) << ", " << side.quantity << ", " << limit << ", " << activation << ");\r\n";
    if (s.reverseOnly) {
        // The flags change only when the order call returned a non-empty id; an empty id leaves
        // them as they were.
        b << "  if(StrLen(" << side.id << ")>0)\r\n  {\r\n"
          << "    StaticVarSet(svCanBuy, " << side.canBuy << ");\r\n";
        b.line("    StaticVarSet(svCanSell, " + std::string(side.canSell) + ");", side.flagsComment);
        b << "  }\r\n";
    }
    b << "}\r\n\r\n";
}

}  // namespace

std::string makeGetLimit(const AflSettings& s) {
    switch (s.orderKind) {
    // Kind 0 gives a limit of 0, kind 1 the fixed limitValue, and kind 2 a function that moves the
    // reference price by limitValue percent.
    case 0: return "0";
    case 1: return formatNumber(s.limitValue);
    case 2: {
        // limitValue is a percentage: 1.5 becomes the factor 0.015, so a reference of 100 gives
        // 101.5 for a buy and 98.5 for a sell.
        const std::string deviation = formatNumber(s.limitValue * 0.01);
        BlockText b(s);
        b.comment("  // Funkcja obliczająca limit ceny w zleceniu\r\n")
            << "function getLimit(bs)\r\n{\r\n"
            << "  local cena;\r\n"
            << referenceStatements(s).value_or("")
            << "  if(bs) cena = cena + cena*" << deviation << ";  // kupno\r\n"
            << "  else cena = cena - cena*" << deviation << ";  // sprzedaż\r\n  return cena;\r\n}\r\n\r\n";
        return b.take();
    }
    // An unknown order kind writes the error text in place of the argument.
    default: return std::string(kError);
    }
}

std::string makeGetLimAkt(const AflSettings& s) {
    // Mode 0 has no activation limit, so the argument is 0.
    if (s.activationMode == 0) return "0";
    const auto reference = referenceStatements(s);
    // Without reference statements the function could not set its price, so the error text is
    // written in its place.
    if (!reference) return std::string(kError);
    BlockText b(s);
    b.comment("  // Funkcja obliczająca limit aktywacji w zleceniach\r\n")
        << "function getLimAkt(bs)\r\n{\r\n"
        << "  local cena;\r\n"
        << *reference;
    // Mode 1 treats activationValue as a percentage, as the limit deviation does; any other mode
    // adds or subtracts it as an absolute amount.
    if (s.activationMode == 1) {
        const std::string deviation = formatNumber(s.activationValue * 0.01);
        b << "  if(bs) cena = cena + cena*" << deviation << ";\r\n"
          << "  else cena = cena - cena*" << deviation << ";";
    } else {
        const std::string value = formatNumber(s.activationValue);
        b << "  if(bs) cena = cena + " << value << ";  // kupno\r\n"
          << "  else cena = cena - " << value << ";  // sprzedaż\r\n";
    }
    // Mode 1's text ends without CR LF, so this leading CR LF closes its last line; after the
    // other mode it adds a blank line instead.
    b << "\r\n  return cena;\r\n}\r\n\r\n";
    return b.take();
}

std::string makeBuy(const AflSettings& s) {
    BlockText b(s);
    b << "\r\n";
    b.line("", "  // Tu następuje właściwa definicja sygnału kupna i sprzedaży:");
    b << signalLine(s, "mBuy", "Buy", "svCanBuy");
    b << signalLine(s, "mSell", "Sell", "svCanSell") << "\r\n";
    // The definitions go into the buy section once; the sell section calls them too.
    std::string limit = makeGetLimit(s);
    if (isDefinition(limit)) {
        b << limit;
        // From here on the buy order passes 1, which makes the function raise the price.
        limit = "getLimit(1)";
    }
    std::string activation = makeGetLimAkt(s);
    if (isDefinition(activation)) {
        b << activation;
        activation = "getLimAkt(1)";
    }
    b.line("", "  // Sekcja składania zlecenia kupna:");
    orderSection(b, s, kBuySide, limit, activation);
    return b.take();
}

std::string makeSell(const AflSettings& s) {
    // The definitions are built again only to learn their kind; the sell section calls them with 0
    // so that the price is lowered, and does not write them.
    std::string limit = makeGetLimit(s);
    if (isDefinition(limit)) limit = "getLimit(0)";
    std::string activation = makeGetLimAkt(s);
    if (isDefinition(activation)) activation = "getLimAkt(0)";
    BlockText b(s);
    b << "\r\n";
    b.line("", "  // Sekcja składania zlecenia sprzedaży:");
    orderSection(b, s, kSellSide, limit, activation);
    return b.take();
}

std::string makePlot(const AflSettings& s) {
    BlockText b(s);
    b << "\r\n";
    b.line("", "  // Rysowanie wygenerowanych sygnałów kupna i sprzedaży");
    // The arrows follow signalLine's choice: the current bar's signal and price, or with signalBar
    // 0 both shifted one bar by Ref.
    if (s.signalBar != 0)
        b << "PlotShapes( IIf(Buy, shapeUpArrow, shapeNone), colorBrightGreen, 0, BuyPrice, -12 );\r\n"
          << "PlotShapes( IIf(Sell, shapeDownArrow, shapeNone), colorRed, 0, SellPrice, -24 );\r\n";
    else
        b << "PlotShapes( IIf(Ref(Buy, -1), shapeUpArrow, shapeNone), colorBrightGreen, 0, Ref(BuyPrice, -1), -12 );\r\n"
          << "PlotShapes( IIf(Ref(Sell, -1), shapeDownArrow, shapeNone), colorRed, 0, Ref(SellPrice, -1), -24 );\r\n";
    return b.take();
}

}  // namespace zelvo::wizard
