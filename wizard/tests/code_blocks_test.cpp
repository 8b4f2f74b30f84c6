// The code blocks: which template pieces the settings choose, and the renaming of generated names.
// The golden pairs hold whole blocks; these cases pin the lines each setting decides.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "wizard/core/code_blocks.h"
#include "wizard/core/read_settings.h"
#include "wizard/core/wizard_lists.h"

namespace zelvo::wizard {
namespace {

// Names each block builder, so one case table can choose which text to search.
enum class Block { header, variables, getLimit, buy, sell, plot };

// The header gets a fixed date so that its date line can be matched; the other builders read only
// the settings.
std::string build(Block block, const AflSettings& s) {
    switch (block) {
    case Block::header: return makeHeader(s, "1.01.2026");
    case Block::variables: return makeVariables(s);
    case Block::getLimit: return makeGetLimit(s);
    case Block::buy: return makeBuy(s);
    case Block::sell: return makeSell(s);
    case Block::plot: return makePlot(s);
    }
    // For valid enumerators this is never reached; it keeps a return on every path.
    return {};
}

// Chart ticker, automatic account, 100 shares, PKC, no options, no comments.
AflSettings plainest() {
    // refreshOn 0 leaves out RequestTimedRefresh. signalBar 1 reads the previous candle's signal,
    // since 0 is the current candle. positionCount 100 makes the variables block write pozycje =
    // 100.
    AflSettings s;
    s.refreshOn = 0;
    s.signalBar = 1;
    s.positionCount = 100;
    return s;
}

TEST(CodeBlocks, SettingsChooseTheirLines) {
    struct Case {
        const char* what;
        // Edits the plainest settings; an empty lambda keeps them as they are.
        std::function<void(AflSettings&)> change;
        Block block;
        // Pieces searched verbatim, CRLF included, so spacing and line breaks are pinned as well.
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // These cases pin several worked numbers. A 1.5 % deviation writes cena*0.015, added for
    // buying and subtracted for selling. A fixed limit of 2500000 is written as 2.5e+06. An
    // interval of -250 for ticks passes through unchanged. Order kind 3, or reference kind 3 with
    // activation, writes BŁĄD into the call. With a given account, kivPositions is replaced by
    // kivPositionsAcc.
    const Case cases[] = {
        {"empty ticker and account, PKC: 0 and 0", [](AflSettings&) {}, Block::buy,
         {"if(mBuy && (pozycje>0))\r\n{\r\n  idBuy = kivBuy(\"\", \"\", pozycje, 0, 0);\r\n}\r\n\r\n"}, {"function", "getLim"}},
        {"the sell passes everything held", [](AflSettings&) {}, Block::sell,
         {"  idSell = kivSell(\"\", \"\", liczba, 0, 0);\r\n"}, {"function"}},
        {"a fixed count", [](AflSettings&) {}, Block::variables,
         {"liczba = kivPositions(\"\");\r\npozycje = 100;\r\n\r\n\r\n"}, {"PopupWindow", "isNewBar"}},
        {"the chart's ticker: Name(), no kivAddTicker", [](AflSettings&) {}, Block::header,
         {"// 1.01.2026\r\n// Autor programu: zelvoABKreator\r\n", "symbol = Name();\r\n", "  kivInit();\r\n}\r\n"},
         {"kivAddTicker", "kivSetInterval", "RequestTimedRefresh", "svCanBuy"}},
        {"a given ticker with comments", [](AflSettings& s) { s.tickerMode = 1, s.tickerText = "KGHM", s.withComments = 1; },
         Block::header,
         {"symbol = \"KGHM\";  // Nazwa waloru\r\n",
          "  kivAddTicker(\"KGHM\");  // Wywołanie funkcji dodającej wybrany walor (argument funkcji) do listy zleceń manualnych\r\n"},
         {}},
        {"a ticker text with mode 0 names the symbol, but adds no ticker",
         [](AflSettings& s) { s.tickerText = "KGHM"; }, Block::header, {"symbol = \"KGHM\";\r\n"}, {"kivAddTicker"}},
        {"refresh", [](AflSettings& s) { s.refreshOn = 1, s.refreshSeconds = 30; }, Block::header,
         {"// **************************************\r\n\r\nRequestTimedRefresh(30, false);\r\n\r\nsymbol"}, {}},
        {"1.5 % deviation multiplies by 0.015 in both lines", [](AflSettings& s) { s.orderKind = 2, s.limitValue = 1.5; },
         Block::getLimit,
         {"function getLimit(bs)\r\n{\r\n  local cena;\r\n  TimeFrameSet(inDaily);\r\n  cena = LastValue(C);\r\n",
          "  if(bs) cena = cena + cena*0.015;  // kupno\r\n  else cena = cena - cena*0.015;  // sprzedaż\r\n  return cena;\r\n}\r\n\r\n"},
         {"// Funkcja"}},
        {"the definitions go into the buy block, called with 1",
         [](AflSettings& s) { s.orderKind = 2, s.activationMode = 1, s.referenceKind = 1; }, Block::buy,
         {"function getLimit(bs)", "function getLimAkt(bs)", "pozycje, getLimit(1), getLimAkt(1));\r\n"}, {}},
        {"and the sell block calls them with 0",
         [](AflSettings& s) { s.orderKind = 2, s.activationMode = 1, s.referenceKind = 1; }, Block::sell,
         {"liczba, getLimit(0), getLimAkt(0));\r\n"}, {"function"}},
        {"a fixed limit of 12.5", [](AflSettings& s) { s.orderKind = 1, s.limitValue = 12.5; }, Block::buy,
         {"pozycje, 12.5, 0);"}, {}},
        {"a fixed limit of two and a half million", [](AflSettings& s) { s.orderKind = 1, s.limitValue = 2500000; },
         Block::sell, {"liczba, 2.5e+06, 0);"}, {}},
        {"reverse-only without comments", [](AflSettings& s) { s.reverseOnly = 1; }, Block::buy,
         {"mBuy = LastValue(Buy) && Nz(StaticVarGet(svCanBuy), 1);\r\n",
          "  if(StrLen(idBuy)>0)\r\n  {\r\n    StaticVarSet(svCanBuy, 0);\r\n    StaticVarSet(svCanSell, 1);\r\n  }\r\n}\r\n\r\n"},
         {}},
        {"reverse-only in the header", [](AflSettings& s) { s.reverseOnly = 1; }, Block::header,
         {"svCanBuy = \"CanBuy\" + symbol + chartID;\r\nsvCanSell = \"CanSell\" + symbol + chartID;\r\n",
          "  kivOnlyReverse(\"\", 1);\r\n}\r\n"},
         {}},
        {"the signal of the current candle is read one bar back", [](AflSettings& s) { s.signalBar = 0, s.oneOrderPerBar = 1; },
         Block::buy, {"mBuy = LastValue(Ref(Buy, -1)) && newbar;\r\nmSell = LastValue(Ref(Sell, -1)) && newbar;\r\n\r\n"}, {}},
        {"15 seconds for the chart's ticker", [](AflSettings& s) { s.intervalKind = 1, s.intervalValue = 15; }, Block::header,
         {"  kivSetInterval(\"\", 15);\r\n"}, {}},
        {"250 ticks", [](AflSettings& s) { s.intervalKind = 3, s.intervalValue = -250; }, Block::header,
         {"  kivSetInterval(\"\", -250);\r\n"}, {}},
        {"position left to the user's code", [](AflSettings& s) { s.positionMode = 1, s.positionKind = 1; }, Block::variables,
         {"PopupWindow(\"Ten kod AFL wymaga uzupełnienia definicji wielkości pozycji (zmienne 'pozycje' dla kupna i 'liczba' "
          "dla sprzedaży)!\r\nPo edycji usuń tę linię z kodu (wywołującą okno PopupWindow).\", \"UWAGA!\", 10);\r\n"
          "pozycje = 0; // Tu zmień definicję wielkości pozycji\r\n"},
         {"pozycje = 100", "cena"}},
        {"a position value, chart ticker", [](AflSettings& s) { s.positionKind = 1, s.positionValue = 1500; }, Block::variables,
         {"cena = LastValue(C);\r\npozycje = int(1500/cena);\r\n"}, {"pozycje = 100"}},
        {"a given account counts the holding there", [](AflSettings& s) { s.accountMode = 1, s.accountText = "00-1"; },
         Block::variables, {"liczba = kivPositionsAcc(\"\", \"00-1\");\r\n"}, {"kivPositions("}},
        {"the order calls name the account", [](AflSettings& s) { s.accountMode = 1, s.accountText = "00-1"; }, Block::sell,
         {"kivSell(\"\", \"00-1\", liczba, 0, 0);"}, {}},
        {"an unknown order kind", [](AflSettings& s) { s.orderKind = 3; }, Block::buy, {"pozycje, BŁĄD, 0);"}, {}},
        {"an activation from an unknown reference", [](AflSettings& s) { s.activationMode = 2, s.referenceKind = 3; },
         Block::buy, {"pozycje, 0, BŁĄD);"}, {"getLimAkt"}},
        {"a deviation from an unknown reference has no reference statement",
         [](AflSettings& s) { s.orderKind = 2, s.limitValue = 1, s.referenceKind = 3; }, Block::getLimit,
         {"  local cena;\r\n  if(bs) cena = cena + cena*0.01;"}, {}},
        {"PEG orders", [](AflSettings& s) { s.pegOrders = 1; }, Block::buy, {"  idBuy = kivBuyPEG(\"\", \"\", pozycje, 0, 0);"}, {}},
        {"plot of the previous candle", [](AflSettings&) {}, Block::plot,
         {"\r\n\r\nPlotShapes( IIf(Buy, shapeUpArrow, shapeNone), colorBrightGreen, 0, BuyPrice, -12 );\r\n"
          "PlotShapes( IIf(Sell, shapeDownArrow, shapeNone), colorRed, 0, SellPrice, -24 );\r\n"},
         {}},
        {"plot of the current candle with comments", [](AflSettings& s) { s.signalBar = 0, s.withComments = 1; }, Block::plot,
         {"\r\n  // Rysowanie wygenerowanych sygnałów kupna i sprzedaży\r\n"
          "PlotShapes( IIf(Ref(Buy, -1), shapeUpArrow, shapeNone), colorBrightGreen, 0, Ref(BuyPrice, -1), -12 );\r\n"},
         {}},
    };
    // For buy and sell, the getLimit and getLimAkt definitions sit in the buy block and are called
    // with 1 for buying and 0 for selling. A ticker text in mode 0 names the symbol but adds no
    // kivAddTicker.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one change from leaking into the next.
        AflSettings s = plainest();
        c.change(s);
        const std::string text = build(c.block, s);
        // The search covers the whole block, so a present piece may sit anywhere in it; a failure
        // prints the piece and the whole block.
        for (const auto& piece : c.present) EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n--- in:\n" << text;
        for (const auto& piece : c.absent) EXPECT_EQ(text.find(piece), std::string::npos) << piece << "\n--- in:\n" << text;
    }
}

// The peg box checked gives kivSellPEG. Unchecking the same box must remove every PEG mention from
// the buy block, so readSettings reads the unchecked state instead of keeping the earlier one.
TEST(CodeBlocks, UncheckingPegWritesPlainOrdersAgain) {
    Answers answers;
    answers.orderKind.item = 0;
    answers.peg = {CheckState::checked, true};
    EXPECT_NE(makeSell(readSettings(answers)).find("kivSellPEG("), std::string::npos);
    answers.peg.state = CheckState::unchecked;
    const std::string buy = makeBuy(readSettings(answers));
    EXPECT_NE(buy.find("kivBuy("), std::string::npos);
    EXPECT_EQ(buy.find("PEG"), std::string::npos);
}

TEST(CodeBlocks, MakeBlocksJoinsTheVariablesAndRenamesEveryGeneratedName) {
    WizardLists lists;
    auto& renames = lists.buildRenameList(true);
    // Only the values change; the names stay as the templates write them.
    for (auto& p : renames)
        if (p.name == "cena" || p.name == "symbol") p.value += "_plug";
    AflSettings s = plainest();
    // oneOrderPerBar brings in newBar. positionKind 1 with value 1000 gives pozycje =
    // int(1000/cena). orderKind 2 with a limit of 2 defines getLimit, so each renamed name has an
    // occurrence to check.
    s.oneOrderPerBar = 1;
    s.positionKind = 1;
    s.positionValue = 1000;
    s.orderKind = 2;
    s.limitValue = 2;
    const CodeBlocks b = makeBlocks(s, "d", renames);

    // Every occurrence of symbol and cena in the blocks takes its renamed value.
    EXPECT_NE(b.header.find("svInit = \"Init\" + symbol_plug + chartID;"), std::string::npos);
    EXPECT_NE(b.header.find("cena_plug = LastValue(C);\r\npozycje = int(1000/cena_plug);"), std::string::npos);
    EXPECT_NE(b.header.find("newBar = isNewBar();"), std::string::npos);  // "newbar" takes the list's case
    EXPECT_EQ(b.header.find("newbar"), std::string::npos);
    EXPECT_NE(b.header.find("  kivInit();\r\n}\r\n\r\nmBuy = 0;\r\n"), std::string::npos);  // the variables follow
    EXPECT_NE(b.buy.find("&& newBar;"), std::string::npos);
    // The local declaration inside getLimit is renamed too, so the function's own cena becomes
    // cena_plug.
    EXPECT_NE(b.buy.find("  local cena_plug;"), std::string::npos);
    EXPECT_NE(b.sell.find("getLimit(0)"), std::string::npos);
    // The variables block stays as makeVariables builds it, without renaming, while its renamed
    // copy is joined into the header.
    EXPECT_EQ(b.variables, makeVariables(s));
    // Each block except variables ends with CRLF, so whatever is joined after it starts on a line
    // of its own.
    for (const std::string* text : {&b.header, &b.buy, &b.sell, &b.plot}) {
        ASSERT_GE(text->size(), 2u);
        EXPECT_EQ(text->substr(text->size() - 2), "\r\n");
    }
}

}  // namespace
}  // namespace zelvo::wizard
