/*
 * Checks the exact text of the FIXML messages the fixml helpers build, the parsing of incoming
 * requests, exact amount arithmetic, the command-line options, and password masking in printed
 * traffic. Expected texts are compared whole or by substring. tinyxml2 confirms that escaped
 * output parses back to the original value.
 */
#include "standins/tradeapp/fixml_messages.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "standins/tradeapp/amount.h"
#include "standins/tradeapp/fixml_request.h"
#include "standins/tradeapp/program_options.h"

namespace zelvo::tradeapp {
namespace {

// Every built message is expected to begin with exactly this header, so whole-text comparisons
// depend on it byte for byte.
constexpr const char* kHead = "<FIXML v=\"5.0\" r=\"20080317\" s=\"20080314\">";

// A limit sell of 100 at 125000 with 40 filled at 126000, in units where 125000 formats as
// "12.5000".
Order sampleOrder() {
    Order o;
    o.clientId = 42;
    o.ordId = "1000007";
    o.ordId2 = "2000007";
    o.terms.account = "00-22-000001";
    o.terms.ticker = "KGHM";
    o.terms.side = 2;
    o.terms.quantity = 100;
    o.terms.ordType = "L";
    o.terms.price = 125000;
    o.terms.timeInForce = "t";
    o.terms.expireTime = "15:30:00";
    o.state = OrderState::PartlyFilled;
    o.filled = 40;
    o.filledValue = 40 * 126000;
    o.tradeDate = 20261214;
    return o;
}

TEST(FixmlMessages, ExecutionReportCarriesWhatTheLibraryReads) {
    fixml::ReportDetails d;
    d.type = fixml::ReportType::Trade;
    d.execId = "E9";
    d.tradeDate = 20261214;
    d.txnTime = "20261214-09:05:07";
    d.instrumentId = "PLSIM0000001";
    d.lastQuantity = 40;
    d.lastPrice = 126000;
    // The expected text follows from the sample order: Px comes from price 125000 as 12.5000, and
    // LeavesQty is 100 - 40 = 60. AvgPx is filledValue / filled = 40*126000 / 40 = 126000, which
    // formats as 12.6000.
    std::string text = fixml::executionReport(sampleOrder(), d);
    EXPECT_EQ(text,
              std::string(kHead) +
                  "<ExecRpt ID=\"42\" OrdID=\"1000007\" OrdID2=\"2000007\" ExecID=\"E9\" ExecTyp=\"F\" Stat=\"1\" "
                  "Acct=\"00-22-000001\" Side=\"2\" OrdTyp=\"L\" Px=\"12.5000\" TmInForce=\"t\" ExpireTm=\"15:30:00\" "
                  "TrdDt=\"20261214\" TxnTm=\"20261214-09:05:07\" CumQty=\"40\" LeavesQty=\"60\" AvgPx=\"12.6000\" "
                  "LastQty=\"40\" LastPx=\"12.6000\" Ccy=\"PLN\"><Instrmt Sym=\"KGHM\" ID=\"PLSIM0000001\"/>"
                  "<OrdQty Qty=\"100\"/></ExecRpt></FIXML>");
}

TEST(FixmlMessages, AttributeValuesAreEscaped) {
    fixml::ReportDetails d;
    d.type = fixml::ReportType::Rejected;
    d.rejectText = "a<b & \"c\" 'd'";
    std::string text = fixml::executionReport(sampleOrder(), d);
    // All five XML special characters must be escaped in the attribute, and parsing must return
    // the text unchanged.
    EXPECT_NE(text.find("Txt=\"a&lt;b &amp; &quot;c&quot; &apos;d&apos;\""), std::string::npos) << text;
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
    EXPECT_STREQ(doc.RootElement()->FirstChildElement("ExecRpt")->Attribute("Txt"), "a<b & \"c\" 'd'");
}

TEST(FixmlMessages, StatementListsFundsAndPositionsPerAccount) {
    AccountView shares{"00-22-000001", 'M', 1234567, 1000000, {{"KGHM", "PLSIM0000001", 100, 20}}};
    AccountView futures{"00-55-000001", 'P', 500000000, 500000000, {}};
    // Cash 1234567 formatted with two decimals gives 123.46, and 500000000 gives 50000.00. The
    // futures account has no positions, so it gets no Position element.
    std::string text = fixml::statement({shares, futures});
    EXPECT_EQ(text, std::string(kHead) +
                        "<Statement Acct=\"00-22-000001\" type=\"M\" ike=\"N\"><Fund name=\"Cash\" value=\"123.46\"/>"
                        "<Fund name=\"FreeDeposit\" value=\"100.00\"/><Position Acc110=\"100\" Acc120=\"20\">"
                        "<Instrmt Sym=\"KGHM\" ID=\"PLSIM0000001\"/></Position></Statement>"
                        "<Statement Acct=\"00-55-000001\" type=\"P\" ike=\"N\"><Fund name=\"Cash\" value=\"50000.00\"/>"
                        "<Fund name=\"FreeDeposit\" value=\"50000.00\"/></Statement></FIXML>");
    // Nothing in a statement may look like a login answer to the library's substring tests.
    EXPECT_EQ(text.find("UserStat"), std::string::npos);
}

TEST(FixmlMessages, ClientMessageKeepsABlankAfterEveryCopiedAttribute) {
    std::vector<std::pair<std::string, std::string>> attrs = {{"Typ", "X"}, {"ClOrdID", "41"}};
    std::string answer = fixml::clientMessage(false, "NewsReq", attrs);
    std::string report = fixml::clientMessage(true, "NewsReq", attrs);
    // The blank after each copied attribute is part of the expected form, in the answer as well as
    // in the report variant.
    EXPECT_NE(answer.find("ClOrdID=\"41\" "), std::string::npos) << answer;
    EXPECT_NE(report.find("ClOrdID=\"41\" "), std::string::npos) << report;
    EXPECT_NE(report.find("<ClntMsgRpt MsgTyp=\"NewsReq\""), std::string::npos) << report;
}

TEST(FixmlMessages, HeartbeatAndOtherPushesAreToldApartBySubstring) {
    EXPECT_NE(fixml::heartbeat().find("Heart"), std::string::npos);
    // Pushes are told apart by substring, so none of these other messages may contain the markers
    // that identify heartbeats, statements or execution reports.
    for (const std::string& text :
         {fixml::userResponse("3", "QXV", 6, "3"), fixml::applicationReport(1, 100),
          fixml::tradingSessionStatus("KGHM", "PLSIM0000001", "COCO"), fixml::businessReject("Order", "2", 5, "x")}) {
        EXPECT_EQ(text.find("Heart"), std::string::npos) << text;
        EXPECT_EQ(text.find("Statement"), std::string::npos) << text;
        EXPECT_EQ(text.find("ExecRpt"), std::string::npos) << text;
    }
    // An empty first argument still yields UserStat and UserStatText next to each other.
    EXPECT_NE(fixml::userResponse("", "QXV", 6, "3").find("UserStat=\"6\" UserStatText=\"3\""), std::string::npos);
}

TEST(FixmlRequestParse, ReadsTheMessageElementAndItsChildren) {
    FixmlRequest r = parseFixmlRequest(
        "<FIXML v=\"5.0\"><MktDataReq ReqID=\"3\" SubReqTyp=\"1\"><InstReq><Instrmt Sym=\"A\"/><Instrmt Sym=\"B\"/>"
        "</InstReq></MktDataReq></FIXML>");
    ASSERT_TRUE(r.wellFormed);
    EXPECT_EQ(r.element, "MktDataReq");
    EXPECT_EQ(r.attribute("ReqID").value_or(""), "3");
    EXPECT_EQ(r.listedSymbols, (std::vector<std::string>{"A", "B"}));
    // The inputs are empty text, non-XML, a root other than FIXML, FIXML with no message element,
    // and a truncated element. Each must fail and carry a non-empty problem text.
    for (const char* bad : {"", "not xml", "<Other/>", "<FIXML/>", "<FIXML><Order"}) {
        EXPECT_FALSE(parseFixmlRequest(bad).wellFormed) << bad;
        EXPECT_FALSE(parseFixmlRequest(bad).problem.empty()) << bad;
    }
}

TEST(Amounts, ParseAndFormatExactly) {
    // Amounts are fixed point with four decimals: "12.5" becomes 125000 and "0.0001" becomes 1.
    EXPECT_EQ(parseAmount("12.5"), 125000);
    EXPECT_EQ(parseAmount("0.0001"), 1);
    EXPECT_EQ(parseAmount("-3.25"), -32500);
    // Decimal commas, trailing junk, nan and exponent notation are all refused rather than partly
    // read.
    for (const char* bad : {"", "1,5", "abc", "1.5x", "nan", "1e13"}) EXPECT_FALSE(parseAmount(bad)) << bad;
    EXPECT_EQ(formatAmount(125000), "12.5000");
    EXPECT_EQ(formatAmount(-32500), "-3.2500");
    // Two-decimal output rounds halves away from zero: 1234550 is 123.4550 and prints as 123.46,
    // and its negative prints as -123.46.
    EXPECT_EQ(formatAmount(1234550, 2), "123.46");
    EXPECT_EQ(formatAmount(-1234550, 2), "-123.46");
    EXPECT_EQ(formatAmount(0, 2), "0.00");
    EXPECT_EQ(parseInteger("+12"), 12);
    EXPECT_FALSE(parseInteger("12a"));
}

TEST(ProgramOptions, ReadsEveryOptionAndRefusesJunk) {
    // One --price takes several NAME=value words up to the next option, and a repeated --price
    // adds to the same map.
    ParsedOptions p = parseProgramOptions(
        {"--user", "U", "--password", "P", "--price", "KGHM=120.5", "PKO=40", "--heartbeat", "250", "--price", "X=1",
         "--reports-before-answer"});
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_TRUE(p.options.reportsBeforeAnswer);
    EXPECT_FALSE(parseProgramOptions({}).options.reportsBeforeAnswer);
    EXPECT_EQ(p.options.user.value_or(""), "U");
    EXPECT_EQ(p.options.password.value_or(""), "P");
    EXPECT_EQ(p.options.heartbeatMs.value_or(0), 250u);
    EXPECT_EQ(p.options.prices, (std::map<std::string, double>{{"KGHM", 120.5}, {"PKO", 40}, {"X", 1}}));
    // Each case lacks a value, has a malformed or negative price, has a non-numeric heartbeat, or
    // names an unknown option.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"--price"}, {"--price", "KGHM"}, {"--price", "=5"}, {"--price", "A=-1"}, {"--heartbeat", "x"},
             {"--bogus"}, {"--user"}}) {
        EXPECT_FALSE(parseProgramOptions(bad).error.empty()) << bad[0];
    }
}

TEST(ProgramOptions, PrintedTextHidesPasswords) {
    // Only quoted Password values are masked, wherever they appear in the text. An unquoted value
    // stays as it is.
    EXPECT_EQ(hidePasswords("<UserReq Username=\"QXV\" Password=\"WVZ\"/> Password=\"x y\""),
              "<UserReq Username=\"QXV\" Password=\"***\"/> Password=\"***\"");
    EXPECT_EQ(hidePasswords("Password=bare"), "Password=bare");
}

}  // namespace
}  // namespace zelvo::tradeapp
