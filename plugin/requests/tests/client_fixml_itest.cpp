// A formula's own FIXML message against tradeapp-sim over loopback: its ID, what goes out, the
// filter and the copies of later notifications in "clientFIXML.txt", refusals, and kivFIXML.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plugin/fixml/client_filters.h"
#include "plugin/plugin.h"
#include "plugin/requests/afl_functions.h"
#include "plugin/requests/client_fixml_call.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/module/afl_fixture.h"
#include "plugin/testing/standin_support.h"
#include "standins/tradeapp/simulator.h"

using namespace zelvo;
using test::waitUntil;
using test::kFixmlHead;

namespace {

class ClientFixmlTest : public ::testing::Test, public test::AflFixture {
protected:
    ClientFixmlTest() : AflFixture("client-fixml") {}

    tradeapp::TradeAppSimulator sim{test::quietSim(10)};

    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.lastError();
        plugin.currentDate = 20261214;
        // the application answers a client message only within a session
        ASSERT_EQ(plugin.session.login(), 0);
    }
    void TearDown() override { plugin.release(); }

    // lastID moved to `value` (an even number) as orders and requests would have moved it.
    void setLastID(int value) {
        while (plugin.book.lastID() < value) plugin.book.nextID();
        ASSERT_EQ(plugin.book.lastID(), value);
    }
    // The requests after the login.
    std::vector<std::string> sent() const {
        std::vector<std::string> texts;
        for (const auto& r : sim.requests())
            if (r.port == tradeapp::SimPort::Sync && r.text.find("<UserReq ") == std::string::npos)
                texts.push_back(r.text);
        return texts;
    }
    std::filesystem::path copies() const { return dir.path() / ClientFilters::kFileName; }
    std::string copiesText() const { return test::readWholeFile(copies()); }
};

}  // namespace

TEST_F(ClientFixmlTest, MessageTakesTheOddIdAboveLastIdAndGoesOutAsWritten) {
    setLastID(40);
    const auto answer =
        sendClientFixml(plugin.parts, R"(<SecDefReq ClOrdID="%d" Txt="%s%n%p" Side="1"/>)", "ClOrdID");
    ASSERT_TRUE(answer);
    EXPECT_EQ(plugin.lastError.get(), 0);
    EXPECT_NE(answer->find("<ClntMsgAck "), std::string::npos) << *answer;
    EXPECT_NE(answer->find(R"(ClOrdID="41")"), std::string::npos) << *answer;

    // the formula's percent signs reach the application untouched; only the ID was filled in
    EXPECT_EQ(sent(), std::vector<std::string>{kFixmlHead + R"(<SecDefReq ClOrdID="41" Txt="%s%n%p" Side="1"/></FIXML>)"});
    EXPECT_EQ(plugin.book.lastID(), 42);
    EXPECT_EQ(plugin.session.clientFilters.texts(), std::vector<std::string>{"ClOrdID=\"41\" "});
    const std::string log = logText();
    EXPECT_NE(log.find("] ClOrdID=\"41\" "), std::string::npos) << "the filter is logged";
    EXPECT_NE(log.find(R"(<SecDefReq ClOrdID="41" Txt="%s%n%p" Side="1"/>)"), std::string::npos);

    // the next message takes the next odd number; an order in between would take the even one
    EXPECT_EQ(plugin.book.nextID(), 44);
    ASSERT_TRUE(sendClientFixml(plugin.parts, R"(<X ReqID="%d"/>)", "ReqID"));
    EXPECT_EQ(sent().back(), kFixmlHead + R"(<X ReqID="45"/></FIXML>)");
    EXPECT_EQ(plugin.book.lastID(), 46);
}

TEST_F(ClientFixmlTest, NotificationsHoldingTheFilterAreCopied) {
    setLastID(40);
    ASSERT_TRUE(sendClientFixml(plugin.parts, R"(<SecDefReq ClOrdID="%d" Side="1"/>)", "ClOrdID"));
    // the simulator's report about the message carries the attribute with a blank after it
    ASSERT_TRUE(waitUntil([&] { return copiesText().find("<ClntMsgRpt ") != std::string::npos; })) << copiesText();

    // the attribute without the blank after it is no match; one the library also handles is copied
    sim.market().pushNotification(kFixmlHead + R"(<BizMsgRej ClOrdID="41"/></FIXML>)");
    sim.market().pushNotification(kFixmlHead + R"(<BizMsgRej ClOrdID="41" Txt="odrzucone"/></FIXML>)");
    ASSERT_TRUE(waitUntil([&] { return copiesText().find("odrzucone") != std::string::npos; }));
    EXPECT_EQ(copiesText().find(R"(ClOrdID="41"/>)"), std::string::npos) << copiesText();
    ASSERT_TRUE(waitUntil([&] { return commands("ERR").size() == 2; }))
        << "both rejections are handled as always";
    // one message a line
    const std::string text = copiesText();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST_F(ClientFixmlTest, RefusedMessagesSendNothing) {
    setLastID(40);
    struct Case {
        std::string body;
        std::string idName;
        int lastIDAfter;  // the ID is taken only once body and name are there
        const char* logged;
    };
    const std::string longName(21, 'N');
    const Case cases[] = {
        {"", "ClOrdID", 40, "Nieprawidłowy komunikat FIXML"},
        {R"(<SecDefReq ClOrdID="%d"/>)", "", 40, "Nieprawidłowy komunikat FIXML"},
        {R"(<Order ClOrdID="%s"/>)", "ClOrdID", 40, "Nieprawidłowy komunikat FIXML"},
        {R"(<SecDefReq ClOrdID="%d"/>)", longName, 42, "Zbyt długi identyfiaktor komunikatu FIXML"},
    };
    for (const auto& c : cases) {
        plugin.lastError.clear();
        EXPECT_FALSE(sendClientFixml(plugin.parts, c.body, c.idName)) << c.body << " / " << c.idName;
        EXPECT_EQ(plugin.lastError.get(), err::kClientFixml);
        EXPECT_EQ(plugin.book.lastID(), c.lastIDAfter) << c.body << " / " << c.idName;
        EXPECT_NE(logText().find(c.logged), std::string::npos) << c.logged;
    }
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(plugin.session.clientFilters.texts().empty());

    // twenty bytes is a name still
    ASSERT_TRUE(sendClientFixml(plugin.parts, R"(<SecDefReq ClOrdID="%d"/>)", std::string(20, 'N')));
    EXPECT_EQ(plugin.session.clientFilters.texts(), std::vector<std::string>{std::string(20, 'N') + "=\"43\" "});
}

TEST_F(ClientFixmlTest, UnansweredMessageFailsButItsFilterStays) {
    setLastID(40);
    sim.faults().dropNextAnswer("ClOrdID");
    EXPECT_FALSE(sendClientFixml(plugin.parts, R"(<SecDefReq ClOrdID="%d"/>)", "ClOrdID"));
    EXPECT_EQ(plugin.lastError.get(), err::kClientFixml);
    EXPECT_NE(logText().find("Brak odpowiedzi na wysyłanie komunikatu klienta"), std::string::npos);
    EXPECT_EQ(plugin.session.clientFilters.texts(), std::vector<std::string>{"ClOrdID=\"41\" "});
    EXPECT_EQ(plugin.book.lastID(), 42);
}

TEST_F(ClientFixmlTest, KivFixmlAnswersTheTextOrTheEmptyText) {
    const AflResult answer = call(afl::kivFIXML, {R"(<SecDefReq ClOrdID="%d"/>)", "ClOrdID", 0});
    ASSERT_TRUE(answer.isText());
    EXPECT_NE(answer.asText().find("<ClntMsgAck "), std::string::npos);
    EXPECT_EQ(plugin.lastError.get(), 0);

    // nothing to send
    const AflResult empty = call(afl::kivFIXML, {"", "", 0});
    ASSERT_TRUE(empty.isText());
    EXPECT_EQ(empty.asText(), "");
    EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);

    // a reset deletes the copies, then the empty body is refused as such
    writeWorkFile(ClientFilters::kFileName, "old copy\r\n");
    const std::size_t before = sent().size();
    const AflResult reset = call(afl::kivFIXML, {"", "", 0.5});
    ASSERT_TRUE(reset.isText());
    EXPECT_EQ(reset.asText(), "");
    EXPECT_EQ(plugin.lastError.get(), err::kClientFixml);
    EXPECT_FALSE(std::filesystem::exists(copies()));
    EXPECT_EQ(sent().size(), before);

    // a reset with a message deletes the copies and sends it
    writeWorkFile(ClientFilters::kFileName, "old copy\r\n");
    const AflResult both = call(afl::kivFIXML, {R"(<SecDefReq ClOrdID="%d"/>)", "ClOrdID", 1});
    EXPECT_NE(both.asText().find("<ClntMsgAck "), std::string::npos);
    EXPECT_EQ(copiesText().find("old copy"), std::string::npos);
    EXPECT_EQ(plugin.lastError.get(), 0);
}
