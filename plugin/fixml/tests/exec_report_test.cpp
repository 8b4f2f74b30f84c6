// Execution reports read into order records: fields, bits, status codes, rejections.
#include <gtest/gtest.h>

#include <string>

#include "plugin/fixml/exec_report.h"
#include "plugin/testing/log/log_parts.h"
#include "plugin/testing/work_folder.h"

using namespace zelvo;
using protocol::zelvoOrder;
namespace bit = protocol::orderBit;

namespace {

// Wraps a body in the same FIXML root the builders write, so each test passes a whole document.
std::string fixml(const std::string& inner) { return "<FIXML v=\"5.0\" r=\"20080317\" s=\"20080314\">" + inner + "</FIXML>"; }

}  // namespace

TEST(ExecReport, EveryFieldWithItsBit) {
    // Every attribute here is present and readable, so each one sets its bit. CumQty fills
    // `filled` and sets filledFromAnswer rather than a quantity bit.
    const ExecRptReading r = readExecRpt(fixml(
        "<ExecRpt ID=\"14\" TrdDt=\"20261214\" TxnTm=\"20261214-09:05:07\" OrdID=\"A100\" OrdID2=\"B200\" "
        "Acct=\"00-22-000001\" Side=\"2\" Px=\"12.5\" StopPx=\"12\" CumQty=\"40\" OrdTyp=\"L\" Stat=\"1\">"
        "<Instrmt Sym=\"KGHM\" ID=\"PLKGHM000017\"/><OrdQty Qty=\"100\"/></ExecRpt>"));
    ASSERT_TRUE(r.order);
    const zelvoOrder& o = *r.order;
    EXPECT_EQ(o.present, bit::localId | bit::tradeDate | bit::txnTime | bit::ordId | bit::ordId2 | bit::account |
                             bit::side | bit::price | bit::stopPrice | bit::filledFromAnswer | bit::ordType |
                             bit::status | bit::ticker | bit::instrumentId | bit::quantity);
    EXPECT_EQ(o.localId, 14);
    EXPECT_EQ(o.tradeDate, 20261214);
    EXPECT_EQ(o.txnTime, "20261214-09:05:07");
    // The time part of TxnTm becomes an hhmmss number: 09:05:07 gives 90507, with the leading zero
    // gone.
    EXPECT_EQ(o.txnTimeNumber, 90507);
    EXPECT_EQ(o.ordId, "A100");
    EXPECT_EQ(o.ordId2, "B200");
    EXPECT_EQ(o.account, "00-22-000001");
    EXPECT_EQ(o.side, 2);
    EXPECT_EQ(o.price, 12.5);
    EXPECT_EQ(o.stopPrice, 12.0);
    EXPECT_EQ(o.filled, 40);
    EXPECT_EQ(o.ordType, "L");
    EXPECT_EQ(o.status, protocol::orderStatus::active);
    EXPECT_EQ(o.ticker, "KGHM");
    EXPECT_EQ(o.instrumentId, "PLKGHM000017");
    EXPECT_EQ(o.quantity, 100);
    // With an order ID present the record counts as a valid answer, and Stat 1 is no rejection.
    EXPECT_TRUE(o.answerValid);
    EXPECT_FALSE(r.rejected);
}

TEST(ExecReport, MissingAndUnreadableAttributesSetNothing) {
    // Each value fails on its own: an ID with a letter, an empty Side, a comma decimal, a
    // fractional CumQty, empty texts and an OrdQty without Qty. No bit is set and status stays 0.
    // With no order ID, the record is not a valid answer.
    const ExecRptReading r = readExecRpt(fixml(
        "<ExecRpt ID=\"x14\" Side=\"\" Px=\"1,5\" CumQty=\"4.5\" OrdID=\"\" OrdID2=\"with blank\" "
        "Acct=\"\" OrdTyp=\"\" Stat=\"\"><Instrmt Sym=\"\"/><OrdQty/></ExecRpt>"));
    ASSERT_TRUE(r.order);
    EXPECT_EQ(r.order->present, 0u);
    EXPECT_EQ(r.order->status, 0);
    EXPECT_FALSE(r.order->answerValid);
}

TEST(ExecReport, TextsAreCutToTheirLimits) {
    const ExecRptReading r = readExecRpt(fixml(
        "<ExecRpt OrdID=\"123456789012345\" OrdTyp=\"LIM\" TxnTm=\"20261214-09:05:07.123\">"
        "<Instrmt Sym=\"ABCDEFGHIJKLMNOPQRSTUVW\"/></ExecRpt>"));
    ASSERT_TRUE(r.order);
    // The limits in bytes are: OrdID 11 (15 bytes cut to 11), OrdTyp 2, TxnTm 19 (21 cut to 19)
    // and Sym 20 (23 cut to 20).
    EXPECT_EQ(r.order->ordId, "12345678901");
    EXPECT_EQ(r.order->ordType, "LI");
    EXPECT_EQ(r.order->txnTime, "20261214-09:05:07.1");
    // The time number is read from the kept text; the cut fraction does not change it.
    EXPECT_EQ(r.order->txnTimeNumber, 90507);
    EXPECT_EQ(r.order->ticker, "ABCDEFGHIJKLMNOPQRST");

    // bytes that are no character are cut at the limit too: the ID is never cut down to nothing
    const ExecRptReading stray = readExecRpt(fixml("<ExecRpt OrdID=\"A" + std::string(12, '\x80') + "\" Stat=\"2\"/>"));
    ASSERT_TRUE(stray.order);
    EXPECT_EQ(stray.order->ordId, "A" + std::string(10, '\x80'));
    EXPECT_TRUE(stray.order->answerValid);
}

// Each text field given a first character longer than its limit allows, or only whole
// characters within it: a field the cut leaves empty is no field, and no bit says otherwise.
TEST(ExecReport, ATextCutToNothingSetsNoBit) {
    // These two helpers repeat a four-byte or a three-byte UTF-8 character, so that a byte limit
    // falls inside a character.
    const auto faces = [](std::size_t n) {  // 4 bytes each
        std::string text;
        for (std::size_t i = 0; i < n; ++i) text += "\U0001F600";
        return text;
    };
    const auto euros = [](std::size_t n) {  // 3 bytes each
        std::string text;
        for (std::size_t i = 0; i < n; ++i) text += "\u20AC";
        return text;
    };
    struct Case {
        const char* attribute;  // of ExecRpt, or of Instrmt when it starts with "Instrmt "
        std::uint32_t bit;
        std::string zelvoOrder::*field;
        std::string value;
        std::string kept;  // empty: no bit
    };
    // The rows are traced against the byte limits. OrdTyp allows 2 bytes, so a 3-byte euro sign
    // leaves nothing while a 2-byte Ł fits alone. OrdID allows 11 bytes: three faces are 12 bytes,
    // so two faces (8 bytes) remain. TxnTm allows 19 bytes: seven euros are 21 bytes, so six
    // remain. Sym allows 20 bytes: six faces are 24 bytes, so five remain.
    const Case cases[] = {
        {"OrdTyp", bit::ordType, &zelvoOrder::ordType, euros(1), ""},
        {"OrdTyp", bit::ordType, &zelvoOrder::ordType, faces(1) + "L", ""},
        {"OrdTyp", bit::ordType, &zelvoOrder::ordType, "\u0141X", "\u0141"},
        {"OrdID", bit::ordId, &zelvoOrder::ordId, faces(3), faces(2)},
        {"OrdID2", bit::ordId2, &zelvoOrder::ordId2, euros(4), euros(3)},
        {"Acct", bit::account, &zelvoOrder::account, faces(6), faces(5)},
        {"TxnTm", bit::txnTime, &zelvoOrder::txnTime, euros(7), euros(6)},
        {"Instrmt Sym", bit::ticker, &zelvoOrder::ticker, faces(6), faces(5)},
        {"Instrmt ID", bit::instrumentId, &zelvoOrder::instrumentId, euros(7), euros(6)},
    };
    for (const Case& c : cases) {
        const std::string attribute = c.attribute;
        SCOPED_TRACE(attribute + "=" + c.value);
        const bool onInstrument = attribute.rfind("Instrmt ", 0) == 0;
        // An Instrmt case drops the 8-character "Instrmt " prefix and goes on a child element.
        // OrdID="A1" is added unless OrdID itself is under test, so every record still has an ID.
        const std::string pair = (onInstrument ? attribute.substr(8) : attribute) + "=\"" + c.value + "\"";
        const ExecRptReading r = readExecRpt(
            fixml(onInstrument ? "<ExecRpt OrdID=\"A1\"><Instrmt " + pair + "/></ExecRpt>"
                               : "<ExecRpt " + pair + (c.bit == bit::ordId ? "" : " OrdID=\"A1\"") + "/>"));
        ASSERT_TRUE(r.order);
        // The pointer to member picks the field each case checks, so one loop covers every text
        // field.
        EXPECT_EQ((*r.order).*(c.field), c.kept);
        EXPECT_EQ(r.order->has(c.bit), !c.kept.empty());
    }
}

TEST(ExecReport, StatusMap) {
    namespace st = protocol::orderStatus;
    // As these cases show, the first character decides, except that "80" gives cancelled and "81"
    // gives archived. "3", a lowercase "c" and unknown letters give 0, yet the status bit is still
    // set.
    const std::pair<const char*, int> cases[] = {
        {"0", st::accepted},   {"1", st::active},        {"2", st::executed},   {"4", st::cancelled},
        {"6", st::cancelPending}, {"8", st::rejected},   {"8X", st::rejected},  {"80", st::cancelled},
        {"81", st::archived},  {"C", st::archived},      {"E", st::modifyPending}, {"3", 0},
        {"c", 0},              {"X", 0},                 {"2ABCDEFGHIJKLMNOP", st::executed},
    };
    for (const auto& [stat, status] : cases) {
        SCOPED_TRACE(stat);
        EXPECT_EQ(statusFromStat(stat), status);
        const ExecRptReading r = readExecRpt(fixml(std::string("<ExecRpt OrdID=\"A1\" Stat=\"") + stat + "\"/>"));
        ASSERT_TRUE(r.order);
        EXPECT_EQ(r.order->status, status);
        EXPECT_TRUE(r.order->has(bit::status));
    }
}

TEST(ExecReport, ValidWithEitherOrderId) {
    // Either order ID alone makes a valid answer.
    EXPECT_TRUE(validAnswer(readExecRpt(fixml("<ExecRpt OrdID2=\"B7\" Stat=\"0\"/>")).order));
    EXPECT_TRUE(validAnswer(readExecRpt(fixml("<ExecRpt OrdID=\"A7\"/>")).order));
    // A report with neither ID still yields a record, even with Stat 8 and RejRsn, but validAnswer
    // refuses it.
    const auto neither = readExecRpt(fixml("<ExecRpt ID=\"2\" Stat=\"8\" RejRsn=\"1\"/>")).order;
    ASSERT_TRUE(neither);
    EXPECT_FALSE(validAnswer(neither));
}

TEST(ExecReport, NoRecordWithoutExecRpt) {
    // These texts yield no record: an empty or broken text, a root without children, another
    // element, and an ExecRpt without the FIXML root.
    const char* texts[] = {"", "not xml", "<FIXML><ExecRpt", "<FIXML/>", "<FIXML><Other OrdID=\"1\"/></FIXML>",
                           "<ExecRpt OrdID=\"1\"/>"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(readExecRpt(text).order);
    }
}

TEST(ExecReport, RejectionIsStoredAndLogged) {
    test::PartsFixture<test::LogParts> f("execrpt");
    bool rejected = false;
    // A rejection sets the flag and logs an ERR line of ticker, side word, quantity and Txt. BUY
    // is padded to the width of SELL.
    const auto order = parseExecRpt(
        f.parts.log,
        fixml("<ExecRpt OrdID=\"A9\" Stat=\"8\" RejRsn=\"99\" Txt=\"Brak środków\r\nX\" Side=\"1\">"
              "<Instrmt Sym=\"KGHM\"/><OrdQty Qty=\"100\"/></ExecRpt>"),
        &rejected);
    ASSERT_TRUE(order);
    EXPECT_TRUE(rejected);
    EXPECT_TRUE(order->answerValid);
    EXPECT_EQ(order->status, protocol::orderStatus::rejected);
    EXPECT_NE(f.logText().find("ERR KGHM BUY  100 Brak środków"), std::string::npos) << f.logText();
    // Txt is cut at its CR LF, so the "X" on the next line never reaches the log.
    EXPECT_EQ(f.logText().find("\nX"), std::string::npos);

    // RejRsn without Stat 8 still logs the ERR line. With no Txt, the line ends after the quantity
    // and a space.
    parseExecRpt(f.parts.log, fixml("<ExecRpt OrdID=\"A10\" RejRsn=\"1\" Side=\"2\"><Instrmt Sym=\"PKO\"/>"
                                 "<OrdQty Qty=\"5\"/></ExecRpt>"));
    EXPECT_NE(f.logText().find("ERR PKO SELL 5 \r\n"), std::string::npos) << f.logText();
}

TEST(ExecReport, BusinessRejectGivesNoRecordAndIsLogged) {
    test::PartsFixture<test::LogParts> f("execrpt");
    // A business reject never becomes an order record; its Txt is logged only when BizRejRsn is
    // present.
    EXPECT_FALSE(parseExecRpt(f.parts.log, fixml("<BizMsgRej RefMsgTyp=\"Order\" BizRejRsn=\"5\" Txt=\"Nieznany rachunek\"/>")));
    EXPECT_NE(f.logText().find("Nieznany rachunek"), std::string::npos);
    // without a reason it says nothing
    EXPECT_FALSE(parseExecRpt(f.parts.log, fixml("<BizMsgRej Txt=\"Bez powodu\"/>")));
    EXPECT_EQ(f.logText().find("Bez powodu"), std::string::npos);
}

// An execution report read on the notification thread leaves a formula's last error alone.
TEST(ExecReport, ParsingKeepsTheLastError) {
    test::PartsFixture<test::LogParts> f("execrpt");
    // Both values are preset: rejected to true, to show the parse resets it, and lastError to -15,
    // which must survive the parse.
    f.parts.lastError.set(-15);
    bool rejected = true;
    EXPECT_TRUE(parseExecRpt(f.parts.log, fixml("<ExecRpt OrdID=\"A1\" Stat=\"2\"/>"), &rejected));
    EXPECT_FALSE(rejected);
    EXPECT_EQ(f.parts.lastError.get(), -15);
}
