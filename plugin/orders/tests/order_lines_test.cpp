// The ORD texts and order traces of the order functions, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "plugin/base/errors.h"
#include "plugin/orders/order_lines.h"

using namespace zelvo;
using namespace zelvo::orderline;

// Each case pairs a line produced by an order function with its expected text. The cases pin
// several formats. BUY is followed by two blanks so the ticker starts where it does after SELL,
// and MOD in modified lines is padded the same way. A time is always six digits, so 93000 becomes
// "093000" and 5 becomes "000005". A failed placement writes "?" as the ID and adds a suffix.
TEST(OrderLines, ReportLines) {
    struct Case {
        std::string got;
        std::string want;
    } cases[] = {
        {placed(kBuy, 20261214, 93000, "KGHM", 10, "12345"), "ORD [20261214 093000] BUY  KGHM Ilość=10 ID=12345"},
        {placed(kSell, 20261214, 0, "PKN", 3, "AB1"), "ORD [20261214 000000] SELL PKN Ilość=3 ID=AB1"},
        {notPlaced(kBuy, 20261214, 101500, "KGHM", 10), "ORD [20261214 101500] BUY  KGHM Ilość=10 ID=? - nie złożono!"},
        {notPlaced(kSell, 20261214, 5, "PKN", 7), "ORD [20261214 000005] SELL PKN Ilość=7 ID=? - nie złożono!"},
        // in test mode the count is the ID; a sell's line alone ends in the closing X
        {testPlaced(kBuy, 20261214, 0, "KGHM", 10, 1), "ORD [20261214 000000] BUY  KGHM Ilość=10 ID=1"},
        {testPlaced(kSell, 20261214, 93000, "KGHM", 10, 2), "ORD [20261214 093000] SELL KGHM Ilość=10 ID=2X"},
        {modified(20261214, 0, "KGHM", 20, "12345"), "ORD [20261214 000000] MOD  KGHM Ilość=20 ID=12345"},
        {notModified(20261214, 0, "KGHM", 20, "12345"),
         "ORD [20261214 000000] MOD  KGHM Ilość=20 ID=12345 - nie zmodyfikowano!"},
        {testModified(20261214, 93000, 42, 20, 3), "ORD [20261214 093000] MOD 42 Ilość=20 ID=3"},
        {cancelled(20261214, 93000, "12345"), "ORD [20261214 093000] CANCEL ID=12345"},
        {notCancelled(20261214, 93000, "12345"), "ORD [20261214 093000] CANCEL ID=12345 - nie anulowano!"},
        // a date of fewer than 8 digits is right-aligned, a time is zero-padded after its sign
        {cancelled(0, -5, "1"), "ORD [       0 -00005] CANCEL ID=1"},
    };
    // EXPECT_EQ does not stop the loop, so one run reports every case that differs, not just the
    // first.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// The refusal text is errorDescription of the given code, placed after the quantity. Kind::Buy
// keeps the padded "BUY  ", while the PEG kinds write the kind name, a blank and "PEG".
TEST(OrderLines, RefusalLinesCarryTheCodesText) {
    // The description is taken at run time, so the first four cases follow whatever text
    // kNoSecurity maps to. The last case spells out kBadParameter's text, which pins that
    // description too.
    const std::string text = errorDescription(err::kNoSecurity);
    struct Case {
        std::string got;
        std::string want;
    } cases[] = {
        {refused(Kind::Buy, 20261214, 0, "NEW", 5, err::kNoSecurity), "ORD [20261214 000000] BUY  NEW Ilość=5 " + text},
        {refused(Kind::BuyPeg, 20261214, 0, "NEW", 5, err::kNoSecurity),
         "ORD [20261214 000000] BUY PEG NEW Ilość=5 " + text},
        {refused(Kind::Sell, 20261214, 0, "NEW", 5, err::kNoSecurity), "ORD [20261214 000000] SELL NEW Ilość=5 " + text},
        {refused(Kind::SellPeg, 20261214, 0, "NEW", 5, err::kNoSecurity),
         "ORD [20261214 000000] SELL PEG NEW Ilość=5 " + text},
        {refused(Kind::Buy, 20261214, 0, "KGHM", 0, err::kBadParameter),
         "ORD [20261214 000000] BUY  KGHM Ilość=0 Nieprawidłowy parametr zlecenia, pusty walor lub ilość=0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// An ID that arrives from outside may hold CR, LF or NUL. None of these may reach the finished
// line, because any of them would end it early or split it.
TEST(OrderLines, TextsFromOutsideCannotEndTheLine) {
    // The explicit length of 6 keeps the embedded NUL and the 'C' after it; a plain literal would
    // stop at the NUL.
    const std::string line = cancelled(20261214, 0, std::string("A\r\nB\0C", 6));
    // The search set is built with length 3 so that it contains NUL as well. npos means none of
    // the three characters is left in the line.
    EXPECT_EQ(line.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
    // rfind starting at position 0 can only match at the start, so this is a starts-with check:
    // the text up to the first character of the ID is intact.
    EXPECT_EQ(line.rfind("ORD [20261214 000000] CANCEL ID=A", 0), 0u);
    const std::string trace = cancelTrace(20261214, 0, "A\nB");
    EXPECT_EQ(trace.find('\n'), std::string::npos);
}

// Trace lines have no "ORD " prefix and write BUY with a single blank. Prices are printed with
// four decimals. LimAkt appears only for Buy and Sell: the BuyPeg case passes 99.0 and its line
// has no LimAkt. A limit of -2 is printed as it is.
TEST(OrderLines, Traces) {
    struct Case {
        std::string got;
        std::string want;
    } cases[] = {
        {openingTrace(Kind::Buy), "Zlecenie BUY"},
        {openingTrace(Kind::BuyPeg), "Zlecenie BUY PEG"},
        {openingTrace(Kind::Sell), "Zlecenie SELL"},
        {openingTrace(Kind::SellPeg), "Zlecenie SELL PEG"},
        {orderTrace(Kind::Buy, 20261214, 93000, "KGHM", 10, 12.5f, 0.0f, 153000, "00-22-111"),
         "[20261214 093000] BUY KGHM Ilość=10 Limit=12.5000 LimAkt=0.0000 WażneDo=153000 Konto=00-22-111"},
        {orderTrace(Kind::Sell, 20261214, 0, "KGHM", 10, -2.0f, 11.25f, 0, "00-22-111"),
         "[20261214 000000] SELL KGHM Ilość=10 Limit=-2.0000 LimAkt=11.2500 WażneDo=0 Konto=00-22-111"},
        {orderTrace(Kind::BuyPeg, 20261214, 0, "KGHM", 10, 12.5f, 99.0f, 0, "00-22-111"),
         "[20261214 000000] BUY PEG KGHM Ilość=10 Limit=12.5000 WażneDo=0 Konto=00-22-111"},
        {orderTrace(Kind::SellPeg, 20261214, 0, "KGHM", 1, 0.0f, 0.0f, 0, "X"),
         "[20261214 000000] SELL PEG KGHM Ilość=1 Limit=0.0000 WażneDo=0 Konto=X"},
        {modifyTrace(20261214, 93000, "KGHM", "12345", 20, 13.0f, 0),
         "[20261214 093000] MODIFY KGHM ID=12345 Ilość=20 Limit=13.0000 WażneDo=0"},
        {cancelTrace(20261214, 93000, "12345"), "[20261214 093000] CANCEL ID=12345"},
    };
    // Every case is checked, and a mismatch does not stop the loop.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}
