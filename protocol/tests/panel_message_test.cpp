/*
 * Tests the panel message protocol, which has a build side and a read side. On the build side, the
 * msg helpers produce exact tag texts, buildPanelMessage escapes values and rejects bad names, and
 * framePanelMessage ends each message with one NUL. On the read side, NulSplitter cuts a byte
 * stream at NULs, keeps an unfinished tail across feeds and drops a piece that outgrows its limit.
 * isPanelMessagePiece tells messages from other pieces, and PanelMessage::parse reads bare, quoted
 * and escaped attribute values, giving nothing for text that is not one well-formed tag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/panel_message.h"

using namespace zelvo::protocol;
using namespace std::literals;

// Each helper's output is compared byte for byte. Numbers go bare in some tags and quoted in
// others, as the expected texts show.
TEST(PanelMessageBuild, CatalogueTexts) {
    EXPECT_EQ(msg::kiv(), "<CM_KIV/>");
    EXPECT_EQ(msg::tradingMode(3), "<CM_TR_A TRADING=3/>");
    EXPECT_EQ(msg::testFlags(5), "<CM_TR_A TEST=5/>");
    EXPECT_EQ(msg::tradingSwitch(-1, "KGHM"), "<CM_TR_S TRADING=\"-1\" PAPIER=\"KGHM\"/>");
    EXPECT_EQ(msg::actions(8), "<CM_ACTIONS CNT=8/>");
    EXPECT_EQ(msg::setup(2, 5000), "<CM_SETUP LOG=2 TIMEOUT=5000/>");
    EXPECT_EQ(msg::cancel("123"), "<CM_CANCEL ID=\"123\"/>");
    EXPECT_EQ(msg::askState("123"), "<CM_ASK_STATE ID=\"123\"/>");
    EXPECT_EQ(msg::resetSecurity("PKO"), "<CM_RES_SEC PAPIER=\"PKO\"/>");
    // The seven values land in PAPIER, DIR, CNT, LIM, AKT, WDC and ACC in that order, as the
    // expected text shows.
    msg::ManualOrder order{"PKO", 1, 10, 12.5, 0, -1, "00-22-33"};
    EXPECT_EQ(msg::manualOrder(order),
              "<CM_ORD PAPIER=\"PKO\" DIR=\"1\" CNT=\"10\" LIM=\"12.5\" AKT=\"0\" WDC=\"-1\" ACC=\"00-22-33\"/>");
    // A negative limit and an empty account are written as they are: LIM="-2" and an empty quoted
    // ACC, not dropped attributes.
    order.limit = -2;
    order.account.clear();
    EXPECT_EQ(msg::manualOrder(order),
              "<CM_ORD PAPIER=\"PKO\" DIR=\"1\" CNT=\"10\" LIM=\"-2\" AKT=\"0\" WDC=\"-1\" ACC=\"\"/>");
    // a PEG order without its limit: an empty AKT, which the library reads as that
    order.activation.reset();
    const std::string peg = msg::manualOrder(order);
    EXPECT_EQ(peg, "<CM_ORD PAPIER=\"PKO\" DIR=\"1\" CNT=\"10\" LIM=\"-2\" AKT=\"\" WDC=\"-1\" ACC=\"\"/>");
    // Reading the built text back gives an empty AKT text rather than a missing attribute, while
    // LIM still parses as a number.
    const auto read = PanelMessage::parse(peg);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text("AKT"), "");
    EXPECT_EQ(read->doubleValue("LIM"), -2.0);
}

// Each price goes into both LIM and AKT and must appear as plain digits with no exponent; 1e21 is
// spelled out in full. It must then parse back to exactly the same double.
TEST(PanelMessageBuild, ManualOrderPricesArePlainDecimalsThatReadBack) {
    // the library's reader takes no exponent: such a price would leave the order unplaced
    const std::pair<double, const char*> cases[] = {
        {100000, "100000"}, {0.0001, "0.0001"}, {12.34, "12.34"}, {-1, "-1"}, {1e21, "1000000000000000000000"},
        {123456.789, "123456.789"},
    };
    for (const auto& [price, text] : cases) {
        msg::ManualOrder order{"PKO", 2, 1, price, price, 0, ""};
        const std::string built = msg::manualOrder(order);
        // The search text puts LIM and AKT side by side, so both must carry the same decimal form.
        EXPECT_NE(built.find("LIM=\""s + text + "\" AKT=\"" + text + "\""), std::string::npos) << built;
        const auto back = PanelMessage::parse(built);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->doubleValue("LIM"), price) << built;
        EXPECT_EQ(back->doubleValue("AKT"), price) << built;
    }
}

// The characters & < " ' > in a value become the entity references &amp; &lt; &quot; &apos; &gt;.
TEST(PanelMessageBuild, EveryValueIsEscapedAndFramedWithOneNul) {
    const std::string text = msg::resetSecurity("A&B<\"C'>");
    EXPECT_EQ(text, "<CM_RES_SEC PAPIER=\"A&amp;B&lt;&quot;C&apos;&gt;\"/>");
    // Framing appends exactly one NUL. The following check shows that a NUL inside a value becomes
    // a blank, so the frame cannot end early.
    EXPECT_EQ(framePanelMessage("<CM_KIV/>"), "<CM_KIV/>\0"s);
    // A NUL inside a value would cut the message on the wire.
    EXPECT_EQ(msg::cancel("1\0002"sv), "<CM_CANCEL ID=\"1 2\"/>");
    // A name without the CM_ prefix, or an attribute name holding a blank, throws
    // std::invalid_argument instead of producing a text.
    EXPECT_THROW(buildPanelMessage("XM_FOO", {}), std::invalid_argument);
    EXPECT_THROW(buildPanelMessage("CM_FOO", {PanelAttribute::text("A B", "x")}), std::invalid_argument);
}

// The first chunk holds two whole messages and the 6-byte tail "<CM_TR", which stays pending. A
// later chunk with no NUL yields nothing, and the lone NUL then completes the held piece.
TEST(NulSplitter, TwoMessagesInOneChunkAndOneOverTwoChunks) {
    NulSplitter splitter;
    const auto first = splitter.feed("<CM_ACTIONS CNT=8/>\0<CM_SETUP LOG=2 TIMEOUT=0/>\0<CM_TR"sv);
    EXPECT_EQ(first.pieces, (std::vector<std::string>{"<CM_ACTIONS CNT=8/>", "<CM_SETUP LOG=2 TIMEOUT=0/>"}));
    EXPECT_EQ(splitter.pendingBytes(), 6u);
    EXPECT_TRUE(splitter.feed("_A TRADING=1/>"sv).pieces.empty());
    const auto second = splitter.feed("\0"sv);
    EXPECT_EQ(second.pieces, (std::vector<std::string>{"<CM_TR_A TRADING=1/>"}));
    EXPECT_EQ(splitter.pendingBytes(), 0u);
}

// UTF-16LE puts a NUL after each ASCII byte, so the reply "200\r\n" splits into five one-character
// pieces; only the tag passes isPanelMessagePiece.
TEST(NulSplitter, RepliesFallApartAndAreNoMessages) {
    NulSplitter splitter;
    // "200\r\n" in UTF-16LE, then a message.
    const auto result = splitter.feed("2\0" "0\0" "0\0" "\r\0" "\n\0" "<CM_KIV/>\0"sv);
    // Five pieces from the reply plus the one message make six.
    ASSERT_EQ(result.pieces.size(), 6u);
    std::vector<std::string> messages;
    for (const auto& piece : result.pieces) {
        if (isPanelMessagePiece(piece)) {
            messages.push_back(piece);
        }
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"<CM_KIV/>"}));
}

// With a limit of 16, the 26-byte chunk has no NUL, so all 26 bytes are dropped.
TEST(NulSplitter, PieceThatNeverEndsIsDroppedWholeThenReadingGoesOn) {
    NulSplitter splitter(16);
    auto a = splitter.feed("<CM_ORD PAPIER=\"0123456789"sv);
    EXPECT_TRUE(a.pieces.empty());
    EXPECT_EQ(a.droppedBytes, 26u);
    // "rest of it" is 10 bytes. They belong to the dropped piece, so they are discarded up to
    // their NUL, and reading resumes with the next message.
    auto b = splitter.feed("rest of it\0<CM_KIV/>\0"sv);
    EXPECT_EQ(b.droppedBytes, 10u);
    EXPECT_EQ(b.pieces, (std::vector<std::string>{"<CM_KIV/>"}));
    EXPECT_EQ(splitter.pendingBytes(), 0u);
}

// Values may be bare, double-quoted or single-quoted, and entities are decoded on reading. A
// quoted value may hold blanks or '='.
TEST(PanelMessageRead, BareQuotedAndEscapedValues) {
    const auto bare = PanelMessage::parse("<CM_SETUP LOG=2 TIMEOUT=5000/>");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->name(), "CM_SETUP");
    EXPECT_EQ(bare->intValue("LOG"), 2);
    EXPECT_EQ(bare->intValue("TIMEOUT"), 5000);
    // An absent attribute makes has false, and text gives nullopt for it, as WDC shows below.
    EXPECT_FALSE(bare->has("CNT"));

    const auto quoted = PanelMessage::parse("<CM_TR_S TRADING=\"-1\" PAPIER=\"KGHM\"/>");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->intValue("TRADING"), -1);
    EXPECT_EQ(quoted->text("PAPIER"), "KGHM");

    const auto escaped = PanelMessage::parse(msg::resetSecurity("A&B<\"C'>"));
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->text("PAPIER"), "A&B<\"C'>");

    const auto mixed = PanelMessage::parse("<CM_ORD PAPIER='P K' DIR=1 LIM=\"12.5\" AKT=0 ACC=\"a=b\"/>");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->text("PAPIER"), "P K");
    EXPECT_EQ(mixed->intValue("DIR"), 1);
    EXPECT_EQ(mixed->doubleValue("LIM"), 12.5);
    EXPECT_EQ(mixed->doubleValue("AKT"), 0.0);
    EXPECT_EQ(mixed->text("ACC"), "a=b");
    EXPECT_EQ(mixed->text("WDC"), std::nullopt);
}

TEST(PanelMessageRead, BareValueAtTheEndOfTheTagAndWithSpacesAroundEquals) {
    // A tag that is neither self-closed nor followed by its end tag gives no message. Blanks
    // around '=' and before '>' are allowed, and an explicit end tag counts as closing.
    const auto a = PanelMessage::parse("<CM_ACTIONS CNT=8>");  // not closed
    EXPECT_FALSE(a);
    const auto b = PanelMessage::parse("<CM_ACTIONS CNT = 8 ></CM_ACTIONS>");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->intValue("CNT"), 8);
    const auto c = PanelMessage::parse("<CM_TR_A TRADING=1/>");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->intValue("TRADING"), 1);
}

// Only bare values get wrapped in double quotes, with & inside them escaped. Already-quoted text,
// even holding '=', '>' or the other quote character, passes through unchanged.
TEST(PanelMessageRead, QuotedTextIsNeverRewritten) {
    EXPECT_EQ(quoteBareAttributeValues("<CM_X A=\"B=1 >\" C=2/>"), "<CM_X A=\"B=1 >\" C=\"2\"/>");
    EXPECT_EQ(quoteBareAttributeValues("<CM_X A='x=\"1' B=a&b/>"), "<CM_X A='x=\"1' B=\"a&amp;b\"/>");
}

// The whole value must be a number: a trailing letter, an empty value or a decimal comma gives
// nullopt. Surrounding blanks are accepted, as " 3.25 " shows.
TEST(PanelMessageRead, NumbersMustBeWhole) {
    const auto m = PanelMessage::parse("<CM_ORD DIR=\"1x\" CNT=\"\" LIM=\"12,5\" AKT=\" 3.25 \"/>");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->intValue("DIR"), std::nullopt);
    EXPECT_EQ(m->intValue("CNT"), std::nullopt);
    EXPECT_EQ(m->doubleValue("LIM"), std::nullopt);
    EXPECT_EQ(m->doubleValue("AKT"), 3.25);
}

TEST(PanelMessageRead, NotWellFormedGivesNoMessage) {
    // Each of these gives no message: empty text, an unclosed tag, text after the tag, an
    // unterminated quote, a missing '<', an empty bare value, a repeated attribute, or two tags.
    for (const char* text : {"", "<CM_KIV", "<CM_KIV/><", "<CM_TR_S PAPIER=\"A/>", "CM_KIV", "<CM_X A=/>",
                             "<CM_X A=1 A=2/>", "<CM_X><CM_Y/>"}) {
        EXPECT_FALSE(PanelMessage::parse(text)) << text;
    }
}
