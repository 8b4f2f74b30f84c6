#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>
#include <string>
#include <tuple>

#include "protocol/zelvo_order.h"
#include "order_print.h"

using namespace zelvo::protocol;

namespace {

// Every field set and present, plus the filled-from-answer bit.
zelvoOrder fullOrder() {
    zelvoOrder o;
    o.present = 0x1FFFF | orderBit::filledFromAnswer;
    o.localId = 2;
    o.ordId = "A1";
    o.ordId2 = "B2";
    o.account = "00-22-123";
    o.ticker = "KGHM";
    o.instrumentId = "PL0001";
    o.side = 1;
    o.price = 123.45;
    o.stopPrice = 0;
    o.quantity = 10;
    o.filled = 3;
    o.status = 4;
    o.orderDate = 20261214;
    o.orderTime = 93000;
    o.ordType = "G";
    o.tradeDate = 20261214;
    o.txnTime = "20261214-09:30:05";
    o.txnTimeNumber = 93005;
    o.validUntil = 153000;
    return o;
}

const char* const kFullLine =
    "393215 2 A1 B2 00-22-123 KGHM PL0001 1 123.4500 0.0000 10 3 4 20261214 93000 G 20261214 "
    "20261214-09:30:05 153000 ";

// Decimal comma, as a program that set a Polish or German locale would have.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST(OrderLine, EveryFieldInTheTablesOrder) {
    EXPECT_EQ(orderFileLine(fullOrder()), kFullLine);
    EXPECT_EQ(readOrderFileLine(kFullLine), fullOrder());
}

TEST(OrderLine, SixteenTokensWithoutOrdId2InstrumentIdAndTxnTime) {
    zelvoOrder o = fullOrder();
    o.present &= ~(orderBit::ordId2 | orderBit::instrumentId | orderBit::txnTime);
    o.ordId2.clear();
    o.instrumentId.clear();
    o.txnTime.clear();
    o.txnTimeNumber = 0;
    const std::string line = orderFileLine(o);
    EXPECT_EQ(line, "360411 2 A1 00-22-123 KGHM 1 123.4500 0.0000 10 3 4 20261214 93000 G 20261214 153000 ");
    std::istringstream tokens(line);
    int count = 0;
    for (std::string t; tokens >> t;) {
        ++count;
    }
    EXPECT_EQ(count, 1 + 15);  // present, 14 announced fields and filled
    EXPECT_EQ(readOrderFileLine(line), o);
}

TEST(OrderLine, PricesIgnoreTheLocale) {
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    std::string cLocale;
    for (const char* name : {"pl_PL.UTF-8", "de_DE.UTF-8", "pl_PL.utf8", "de_DE.utf8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            cLocale = name;
            break;
        }
    }
    const zelvoOrder o = fullOrder();
    const std::string line = orderFileLine(o);
    const std::string command = orderCommandText(o);
    const zelvoOrder back = readOrderFileLine("128 1234.5000 ");
    std::setlocale(LC_ALL, "C");
    std::locale::global(previous);

    EXPECT_EQ(line, kFullLine);
    EXPECT_NE(command.find(" 123.4500 0.0000 "), std::string::npos) << command;
    EXPECT_EQ(back.price, 1234.5);
    if (cLocale.empty()) {
        std::cout << "no comma C locale installed: checked under the C++ global locale only\n";
    }
}

TEST(OrderLine, TextThatCannotStandAsATokenIsNeverWritten) {
    zelvoOrder o = fullOrder();
    o.ordId2.clear();           // bit set, text empty
    o.instrumentId = "PL 01";   // bit set, text with a blank
    const std::string line = orderFileLine(o);
    EXPECT_EQ(line,
              "393179 2 A1 00-22-123 KGHM 1 123.4500 0.0000 10 3 4 20261214 93000 G 20261214 "
              "20261214-09:30:05 153000 ");
    const zelvoOrder back = readOrderFileLine(line);
    EXPECT_EQ(back.account, "00-22-123");
    EXPECT_EQ(back.validUntil, 153000);
    EXPECT_FALSE(back.has(orderBit::ordId2));
    EXPECT_FALSE(back.has(orderBit::instrumentId));
}

// The reader keeps every byte of a token but the separators; the writer writes such a token back
// as it is, so what a file holds survives a load and a save, and reaches the ORDER line whole.
TEST(OrderLine, ControlBytesInsideATokenAreReadAndWrittenAlike) {
    const std::string line = "6 A\x01" "1 B\x1b\x7f" "2 0 ";
    const zelvoOrder o = readOrderFileLine(line);
    EXPECT_EQ(o.ordId, "A\x01" "1");
    EXPECT_EQ(o.ordId2, "B\x1b\x7f" "2");
    EXPECT_EQ(orderFileLine(o), line);
    EXPECT_EQ(orderCommandText(o), "ORDER A\x01" "1 B\x1b\x7f" "2   0 0 0 0.0000 0.0000 0 0 0 6 0 ");
    EXPECT_TRUE(isOrderToken("A\x01" "1"));

    // a NUL ends a token as a blank does (the command channel carries it as a blank)
    const zelvoOrder n = readOrderFileLine(std::string("6 N\0" "7 B2 3 ", 11));
    EXPECT_EQ(n.ordId, "N");
    EXPECT_EQ(n.ordId2, "7");
    EXPECT_EQ(n.filled, 0);  // "B2" is no number
    EXPECT_FALSE(isOrderToken(std::string("N\0" "7", 3)));
    for (const char separator : {' ', '\t', '\r', '\n', '\v', '\f'}) {
        EXPECT_FALSE(isOrderToken(std::string("A") + separator + "1"));
    }
}

TEST(OrderLine, ReadingCutsTextsAndToleratesMissingTokens) {
    // ordId longer than 11, ordType longer than 2, a run of blanks, a CR left at the end.
    const zelvoOrder a = readOrderFileLine("8194 123456789012345   ABC \r");
    EXPECT_EQ(a.ordId, "12345678901");
    EXPECT_EQ(a.filled, 0);  // "ABC" is no number
    EXPECT_EQ(a.ordType, "");

    const zelvoOrder b = readOrderFileLine("8192 7 EGX");
    EXPECT_EQ(b.filled, 7);
    EXPECT_EQ(b.ordType, "EG");
    EXPECT_EQ(readOrderFileLine("8192 7 EGX", orderLimit::panelOrdType).ordType, "E");

    const zelvoOrder c = readOrderFileLine("1025 4");  // localId and status announced, one token
    EXPECT_EQ(c.localId, 4);
    EXPECT_EQ(c.filled, 0);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.present, 1025u);

    EXPECT_EQ(readOrderFileLine(""), zelvoOrder{});
}

// Where a field's limit falls inside its first character, the cut leaves nothing: such a field
// is no field, and the later tokens keep their places.
TEST(OrderLine, ATextCutToNothingLosesItsBit) {
    struct Case {
        const char* line;
        std::size_t ordTypeLimit;
        std::string ordType;  // empty: no ordType bit
    };
    const Case cases[] = {
        {"24576 7 \u20AC 20261214", orderLimit::ordType, ""},                   // 3 bytes, limit 2
        {"24576 7 \U0001F600 20261214", orderLimit::ordType, ""},               // 4 bytes
        {"24576 7 \u0141 20261214", orderLimit::panelOrdType, ""},              // 2 bytes, limit 1
        {"24576 7 \u0141X 20261214", orderLimit::ordType, "\u0141"},           // fits
        {"24576 7 E\u20AC 20261214", orderLimit::ordType, "E"},                // cut after E
        {"24576 7 E\u20AC 20261214", orderLimit::panelOrdType, "E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const zelvoOrder o = readOrderFileLine(c.line, c.ordTypeLimit);
        EXPECT_EQ(o.ordType, c.ordType);
        EXPECT_EQ(o.has(orderBit::ordType), !c.ordType.empty());
        EXPECT_EQ(o.filled, 7);
        EXPECT_EQ(o.tradeDate, 20261214);
        EXPECT_EQ(readOrderFileLine(orderFileLine(o), c.ordTypeLimit), o);
    }
}

TEST(OrderLine, TxnTimeNumber) {
    EXPECT_EQ(txnTimeNumberOf("20261214-09:30:05"), 93005);
    EXPECT_EQ(txnTimeNumberOf("20261214-23:59:59"), 235959);
    EXPECT_EQ(txnTimeNumberOf("20261214-xx:30:05"), 3005);
    EXPECT_EQ(txnTimeNumberOf("20261214"), 0);
}

TEST(OrderRecord, NewOrderPresentBits) {
    NewOrderFields f{"KGHM", "00-22", 1, 10, 123.45f, 0.0f, 20261214, 93000, 0};
    const zelvoOrder a = makeNewOrder(f, 6, 20261215);
    EXPECT_EQ(a.present, 0x5BD9u);
    EXPECT_EQ(a.localId, 6);
    EXPECT_EQ(a.tradeDate, 20261215);
    EXPECT_EQ(a.price, static_cast<double>(123.45f));
    // The single-precision value nearest to 123.45 is written with the digits 123.4500.
    EXPECT_NE(orderFileLine(a).find(" 123.4500 0.0000 "), std::string::npos) << orderFileLine(a);
    f.validUntil = -1;
    EXPECT_EQ(makeNewOrder(f, 8, 20261215).present, 0x5BD9u | 0x10000u);
}

TEST(OrderRecord, SetTextAcceptsOnlyTokens) {
    zelvoOrder o;
    EXPECT_TRUE(o.setText(orderBit::ordId, "123456789012345"));
    EXPECT_EQ(o.ordId, "12345678901");
    EXPECT_TRUE(o.has(orderBit::ordId));
    EXPECT_FALSE(o.setText(orderBit::ordId2, ""));
    EXPECT_FALSE(o.setText(orderBit::ordId2, "A B"));
    EXPECT_FALSE(o.has(orderBit::ordId2));
    EXPECT_TRUE(o.setText(orderBit::txnTime, "20261214-10:11:12"));
    EXPECT_EQ(o.txnTimeNumber, 101112);
    EXPECT_FALSE(o.setText(orderBit::side, "1"));
    EXPECT_FALSE(isOrderToken("a\tb"));
    EXPECT_TRUE(isOrderToken("żółw"));
}

// Every text field, given a text of 4-byte characters longer than its limit: the cut keeps
// whole characters, and a field whose limit is shorter than one character gets no bit.
TEST(OrderRecord, TextsCutToNothingSetNoBit) {
    const std::string faces = "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600";  // 24 bytes
    const std::string euros = "\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC";                // 24 bytes
    struct Case {
        std::uint32_t bit;
        std::string zelvoOrder::*field;
        std::size_t keptFaces;  // whole 4-byte characters within the limit
        std::size_t keptEuros;  // whole 3-byte characters
    };
    const Case cases[] = {
        {orderBit::ordId, &zelvoOrder::ordId, 2, 3},           {orderBit::ordId2, &zelvoOrder::ordId2, 2, 3},
        {orderBit::account, &zelvoOrder::account, 5, 6},       {orderBit::ticker, &zelvoOrder::ticker, 5, 6},
        {orderBit::instrumentId, &zelvoOrder::instrumentId, 5, 6}, {orderBit::txnTime, &zelvoOrder::txnTime, 4, 6},
        {orderBit::ordType, &zelvoOrder::ordType, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        for (const auto& [text, kept, width] : {std::tuple{faces, c.keptFaces, 4u}, std::tuple{euros, c.keptEuros, 3u}}) {
            const std::string expected = text.substr(0, kept * width);
            zelvoOrder o;
            EXPECT_EQ(o.setText(c.bit, text), !expected.empty());
            EXPECT_EQ(o.*(c.field), expected);
            EXPECT_EQ(o.has(c.bit), !expected.empty());
        }
    }
}

TEST(OrderCommand, FifteenFieldsWithOneBlankBetween) {
    EXPECT_EQ(orderCommandText(fullOrder()),
              "ORDER A1 B2 KGHM PL0001 1 10 3 123.4500 0.0000 4 20261214 93000 393215 153000 G");
    zelvoOrder o = fullOrder();
    o.ordId2.clear();
    o.instrumentId.clear();
    o.ordType.clear();
    EXPECT_EQ(orderCommandText(o), "ORDER A1  KGHM  1 10 3 123.4500 0.0000 4 20261214 93000 393215 153000 ");
}

TEST(OrderCommand, PanelFillNeedsFourteenParameters) {
    std::vector<std::string> params = {"A1", "", "KGHM", "", "2", "5", "1", "12.5abc", "x", "4",
                                       "20261214", "93000", "393215"};
    EXPECT_FALSE(fillFromOrderCommand(params).ok);
    params.push_back("-1");
    const OrderCommandFill fill = fillFromOrderCommand(params);
    ASSERT_TRUE(fill.ok);
    EXPECT_EQ(fill.order.price, 12.5);
    EXPECT_EQ(fill.order.stopPrice, 0);
    EXPECT_EQ(fill.order.validUntil, -1);
    EXPECT_EQ(fill.order.ordType, "");
    EXPECT_EQ(fill.order.instrumentId, "");
    EXPECT_EQ(fill.order.present, 393215u);

    // the panel keeps one byte of ordType: a first character of two bytes leaves nothing, and the
    // bit goes with it, so a refill keeps the type the panel holds
    params.push_back("\u0141");
    const OrderCommandFill cut = fillFromOrderCommand(params);
    ASSERT_TRUE(cut.ok);
    EXPECT_EQ(cut.order.ordType, "");
    EXPECT_EQ(cut.order.present, 393215u & ~orderBit::ordType);
    params.back() = "L";
    EXPECT_EQ(fillFromOrderCommand(params).order.present, 393215u);
}
