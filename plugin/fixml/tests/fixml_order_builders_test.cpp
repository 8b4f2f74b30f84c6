// The texts of Order, OrdCxlReq, OrdStatReq and OrdCxlRplcReq.
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plugin/base/errors.h"
#include "plugin/fixml/fixml_order_builders.h"
#include "plugin/testing/sample_order.h"

using namespace zelvo;
using protocol::zelvoOrder;

namespace {

// A fixed moment, so the date and time texts in the expected requests are known in advance.
const platform::LocalTime kNow{2026, 12, 14, 9, 5, 7};

// A buy of 100 KGHM on the shares account, known by both IDs.
zelvoOrder order(double price, double stop, const std::string& ordType = {}, int validUntil = 0) {
    // An empty ordType or a validUntil of 0 leaves the value the sample order gives, so order(p,
    // s) changes only the prices.
    auto o = test::sampleOrder().localId(12).ordId("A100").ordId2("B200").price(price).stopPrice(stop);
    if (!ordType.empty()) o.ordType(ordType);
    if (validUntil != 0) o.validUntil(validUntil);
    return o;
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

// The request element's attributes in their order, read back by a parser.
struct Parsed {
    std::string element;
    Attributes attributes;
    std::string sym;
    std::optional<std::string> qty;

    std::optional<std::string> get(const std::string& name) const {
        for (const auto& [n, v] : attributes)
            if (n == name) return v;
        return std::nullopt;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& a : attributes) out.push_back(a.first);
        return out;
    }
};

Parsed parse(const std::string& text) {
    tinyxml2::XMLDocument doc;
    // A failed parse is recorded as a test failure, but the function still returns a partly filled
    // Parsed, so later checks fail on empty fields instead of crashing.
    EXPECT_EQ(doc.Parse(text.c_str()), tinyxml2::XML_SUCCESS) << text;
    Parsed p;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return p;
    EXPECT_STREQ(root->Name(), "FIXML");
    // Only the root's first child is read. Sym is empty when Instrmt lacks it, and qty stays
    // absent when OrdQty has no Qty.
    const tinyxml2::XMLElement* e = root->FirstChildElement();
    if (!e) return p;
    p.element = e->Name();
    for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
        p.attributes.emplace_back(a->Name(), a->Value());
    if (auto* i = e->FirstChildElement("Instrmt")) p.sym = i->Attribute("Sym") ? i->Attribute("Sym") : "";
    if (auto* q = e->FirstChildElement("OrdQty"))
        if (q->Attribute("Qty")) p.qty = q->Attribute("Qty");
    return p;
}

}  // namespace

TEST(FixmlOrderBuilders, LimitBuyDayOrderWhole) {
    // The whole text pins the attribute order, prices with four decimals, TmInForce 0 and the
    // Instrmt and OrdQty children.
    EXPECT_EQ(buildOrder(order(12.5, 0), kNow),
              "<FIXML v=\"5.0\" r=\"20080317\" s=\"20080314\"><Order ID=\"12\" TrdDt=\"20261214\" "
              "Acct=\"00-22-000001\" Side=\"1\" TxnTm=\"20261214-09:05:07\" TmInForce=\"0\" OrdTyp=\"L\" "
              "Px=\"12.5000\" Ccy=\"PLN\"><Instrmt Sym=\"KGHM\"/><OrdQty Qty=\"100\"/></Order></FIXML>");
}

TEST(FixmlOrderBuilders, CancelAndStatusWhole) {
    zelvoOrder o = order(12.5, 0);
    o.side = 2;
    // A cancel takes its own ID (14) and names the order by OrdID2.
    EXPECT_EQ(buildCancel(o, 14, kNow),
              "<FIXML v=\"5.0\" r=\"20080317\" s=\"20080314\"><OrdCxlReq ID=\"14\" OrdID2=\"B200\" "
              "TxnTm=\"20261214-09:05:07\" Acct=\"00-22-000001\" Side=\"2\"><Instrmt Sym=\"KGHM\"/>"
              "<OrdQty Qty=\"100\"/></OrdCxlReq></FIXML>");
    // The status request uses StatReqID and OrdID, and carries neither a time nor an OrdQty.
    EXPECT_EQ(buildStatusRequest(o, 16),
              "<FIXML v=\"5.0\" r=\"20080317\" s=\"20080314\"><OrdStatReq StatReqID=\"16\" OrdID=\"A100\" "
              "Acct=\"00-22-000001\" Side=\"2\"><Instrmt Sym=\"KGHM\"/></OrdStatReq></FIXML>");
}

TEST(FixmlOrderBuilders, ReplaceWholeAndAttributeOrder) {
    // With validUntil 0, a modification sends no TmInForce, unlike the new order above.
    EXPECT_EQ(buildReplace(order(13.25, 0), 18, kNow),
              "<FIXML v=\"5.0\" r=\"20080317\" s=\"20080314\"><OrdCxlRplcReq ID=\"18\" OrdID=\"A100\" "
              "TrdDt=\"20261214\" Acct=\"00-22-000001\" Side=\"1\" TxnTm=\"20261214-09:05:07\" OrdTyp=\"L\" "
              "Px=\"13.2500\" Ccy=\"PLN\"><Instrmt Sym=\"KGHM\"/><OrdQty Qty=\"100\"/></OrdCxlRplcReq></FIXML>");
    // A stop of 12 and validUntil 153000 add TmInForce, ExpireTm and StopPx in fixed places. The
    // new order below has the same sequence without OrdID.
    const Parsed p = parse(buildReplace(order(13.25, 12.0, {}, 153000), 18, kNow));
    EXPECT_EQ(p.names(), (std::vector<std::string>{"ID", "OrdID", "TrdDt", "Acct", "Side", "TxnTm", "TmInForce",
                                                   "ExpireTm", "OrdTyp", "Px", "StopPx", "Ccy"}));
    const Parsed n = parse(buildOrder(order(13.25, 12.0, {}, 153000), kNow));
    EXPECT_EQ(n.names(), (std::vector<std::string>{"ID", "TrdDt", "Acct", "Side", "TxnTm", "TmInForce", "ExpireTm",
                                                   "OrdTyp", "Px", "StopPx", "Ccy"}));
}

// An order the trading application named by OrdID2 alone: the status question and the
// modification name it by that as well (an empty OrdID names nothing); the cancel always does.
TEST(FixmlOrderBuilders, OrderWithoutOrdIdIsNamedByOrdId2) {
    zelvoOrder o = order(13.25, 0);
    o.ordId.clear();
    const Parsed status = parse(buildStatusRequest(o, 16));
    EXPECT_EQ(status.names(), (std::vector<std::string>{"StatReqID", "OrdID", "OrdID2", "Acct", "Side"}));
    EXPECT_EQ(status.get("OrdID2"), "B200");
    // OrdID is still sent, empty, just before OrdID2. get tells that empty value apart from an
    // absent one.
    EXPECT_EQ(status.get("OrdID"), "");
    const Parsed replace = parse(buildReplace(o, 18, kNow));
    EXPECT_EQ(replace.names(), (std::vector<std::string>{"ID", "OrdID", "OrdID2", "TrdDt", "Acct", "Side", "TxnTm",
                                                         "OrdTyp", "Px", "Ccy"}));
    EXPECT_EQ(replace.get("OrdID2"), "B200");
    EXPECT_EQ(parse(buildCancel(o, 14, kNow)).get("OrdID2"), "B200");
}

// Which OrdTyp, price text and stop text each combination of prices gives, in a new order and in a
// modification.
TEST(FixmlOrderBuilders, OrderTypeMatrix) {
    struct Case {
        double price;
        double stop;
        const char* ordType;
        const char* newType;
        std::optional<std::string> newPx, newStop;
        const char* replaceType;
        std::optional<std::string> replacePx, replaceStop;
    };
    const std::optional<std::string> none;
    // One row read through: price 0, stop 12 and type G give a new order of type G with StopPx
    // 12.0000. The modification is type 3 with the same StopPx, because a modification takes its
    // type from the prices alone.
    const Case cases[] = {
        {12.5, 0, "", "L", "12.5000", none, "L", "12.5000", none},
        {12.5, 12.0, "", "4", "12.5000", "12.0000", "4", "12.5000", "12.0000"},
        {0, 12.0, "", "3", none, "12.0000", "3", none, "12.0000"},
        {0, 0, "", "1", none, none, "1", none, none},
        // PCR: a new order keeps its activation, a modification sends neither text
        {-1, 0, "", "K", none, none, "K", none, none},
        {-1, 12.0, "", "K", none, "12.0000", "K", none, none},
        // a limit of -2 is a market order
        {-2, 0, "", "1", none, none, "1", none, none},
        // PEG orders keep their type when new; a modification goes by the prices
        {0, 0, "E", "E", none, none, "1", none, none},
        {0, 12.5, "G", "G", none, "12.5000", "3", none, "12.5000"},
        // a type code of the trading application is no PEG type
        {12.5, 0, "L", "L", "12.5000", none, "L", "12.5000", none},
    };
    for (const Case& c : cases) {
        // The trace names the price, stop and type, so a failing row can be found among the cases.
        SCOPED_TRACE(testing::Message() << "price " << c.price << " stop " << c.stop << " type " << c.ordType);
        const zelvoOrder o = order(c.price, c.stop, c.ordType);
        const Parsed n = parse(buildOrder(o, kNow));
        EXPECT_EQ(n.element, "Order");
        EXPECT_EQ(n.get("OrdTyp"), c.newType);
        EXPECT_EQ(n.get("Px"), c.newPx);
        EXPECT_EQ(n.get("StopPx"), c.newStop);
        // The same order is built both ways, so each row checks the new order and the modification
        // side by side.
        const Parsed r = parse(buildReplace(o, 20, kNow));
        EXPECT_EQ(r.element, "OrdCxlRplcReq");
        EXPECT_EQ(r.get("OrdTyp"), c.replaceType);
        EXPECT_EQ(r.get("Px"), c.replacePx);
        EXPECT_EQ(r.get("StopPx"), c.replaceStop);
    }
}

TEST(FixmlOrderBuilders, ValidUntilInNewOrderAndModification) {
    struct Case {
        int validUntil;
        std::optional<std::string> newTif, newExpire, replaceTif, replaceExpire;
    };
    const std::optional<std::string> none;
    // validUntil is an hhmmss number: 153000 becomes ExpireTm 15:30:00 with TmInForce t. A new
    // order pads the hour to two digits and a modification does not (93000 gives 09:30:00 against
    // 9:30:00). A 0 gives TmInForce 0 only in a new order; a modification then sends neither
    // attribute.
    const Case cases[] = {
        {0, "0", none, none, none},
        {153000, "t", "15:30:00", "t", "15:30:00"},
        {93000, "t", "09:30:00", "t", "9:30:00"},
        {91505, "t", "09:15:05", "t", "9:15:05"},
        // next fixing and at the close: a modification sends what a new order sends
        {-1, "f", none, "f", none},
        {-2, "7", none, "7", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.validUntil);
        const zelvoOrder o = order(12.5, 0, {}, c.validUntil);
        const Parsed n = parse(buildOrder(o, kNow));
        EXPECT_EQ(n.get("TmInForce"), c.newTif);
        EXPECT_EQ(n.get("ExpireTm"), c.newExpire);
        const Parsed r = parse(buildReplace(o, 20, kNow));
        EXPECT_EQ(r.get("TmInForce"), c.replaceTif);
        EXPECT_EQ(r.get("ExpireTm"), c.replaceExpire);
    }
}

TEST(FixmlOrderBuilders, TimesComeFromTheMomentOfBuilding) {
    // The date and time come from the moment passed in, not from a clock: a moment just before
    // midnight gives its own date and time in every request that carries them.
    const platform::LocalTime late{2027, 1, 2, 23, 59, 58};
    const Parsed n = parse(buildOrder(order(1, 0), late));
    EXPECT_EQ(n.get("TrdDt"), "20270102");
    EXPECT_EQ(n.get("TxnTm"), "20270102-23:59:58");
    EXPECT_EQ(parse(buildCancel(order(1, 0), 2, late)).get("TxnTm"), "20270102-23:59:58");
    EXPECT_EQ(parse(buildReplace(order(1, 0), 2, late)).get("TrdDt"), "20270102");
}

// Values that hold markup characters are escaped in every request and read back unchanged.
TEST(FixmlOrderBuilders, EveryValueIsEscaped) {
    zelvoOrder o = order(12.5, 0);
    o.account = "A&B\"C'<D>";
    // The ticker tries to close Instrmt and open another element. If no "<Evil" and no raw "A&B"
    // appear, and parsing gives back the same values, the markup was escaped.
    o.ticker = "X\"/><Evil a=\"";
    o.ordId = "I<1>";
    o.ordId2 = "I&2";
    const std::string texts[] = {buildOrder(o, kNow), buildCancel(o, 4, kNow), buildStatusRequest(o, 6),
                                 buildReplace(o, 8, kNow)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(text.find("<Evil"), std::string::npos);
        EXPECT_EQ(text.find("A&B"), std::string::npos);
        const Parsed p = parse(text);
        EXPECT_EQ(p.get("Acct"), o.account);
        EXPECT_EQ(p.sym, o.ticker);
        // Each ID is checked only in the requests that carry it: OrdID2 in the cancel, and OrdID
        // in the status request and the modification.
        if (p.element == "OrdCxlReq") {
            EXPECT_EQ(p.get("OrdID2"), o.ordId2);
        }
        if (p.element == "OrdStatReq" || p.element == "OrdCxlRplcReq") {
            EXPECT_EQ(p.get("OrdID"), o.ordId);
        }
    }
}

TEST(FixmlOrderBuilders, PricesThatCannotBeSent) {
    struct Case {
        double price;
        double stop;
        const char* ordType;
        bool newOrder;
        int expected;
    };
    // In these cases a limit may be positive, 0, -1 or -2, and other negative limits are refused.
    // A negative stop is refused too, except in a new PEG order, which simply has no limit. The
    // same PEG order, when modified, is refused.
    const Case cases[] = {
        {12.5, 0, "", true, 0},
        {0, 0, "", true, 0},
        {-1, 0, "", true, 0},
        {-2, 0, "", true, 0},
        {-1, 12, "", false, 0},
        {-3, 0, "", true, err::kBadParameter},
        {-0.5, 0, "", false, err::kBadParameter},
        {-1.5, 0, "", true, err::kBadParameter},
        {12.5, -1, "", true, err::kBadParameter},
        {0, -3, "", false, err::kBadParameter},
        // a PEG order without a positive limit simply has none
        {0, -1, "E", true, 0},
        // a modified PEG order goes by its prices
        {0, -1, "E", false, err::kBadParameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " " << c.stop << " " << c.ordType << " " << c.newOrder);
        // The new-order flag is passed through, so the same prices can pass as a new order and
        // fail as a modification.
        EXPECT_EQ(orderPricesError(order(c.price, c.stop, c.ordType), c.newOrder), c.expected);
    }
}
