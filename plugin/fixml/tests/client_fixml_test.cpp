// A formula's own FIXML message and its filter text.
#include <gtest/gtest.h>

#include "plugin/fixml/client_filters.h"
#include "plugin/fixml/client_fixml.h"
#include "plugin/testing/fixml/session_parts.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/work_folder.h"

using namespace zelvo;

using test::kFixmlHead;

TEST(ClientMessage, FirstPercentDTakesTheIdAndEverythingElseGoesAsWritten) {
    struct Case {
        std::string body;
        std::string sent;  // between header and footer
    };
    const Case cases[] = {
        {R"(<Order ClOrdID="%d" Side="1"/>)", R"(<Order ClOrdID="41" Side="1"/>)"},
        // percent signs that would make a format read memory or write it go out untouched
        {R"(<Order ClOrdID="%d" Txt="%s%n%x"/>)", R"(<Order ClOrdID="41" Txt="%s%n%x"/>)"},
        {R"(<Order Txt="%s" ClOrdID="%d"/>)", R"(<Order Txt="%s" ClOrdID="41"/>)"},
        // only the first %d is ours
        {R"(<A ID="%d" B="%d"/>)", R"(<A ID="41" B="%d"/>)"},
        {"%d", "41"},
        {"100%%d", "100%41"},
    };
    for (const auto& c : cases) {
        const auto message = clientMessage(c.body, 41);
        ASSERT_TRUE(message) << c.body;
        EXPECT_EQ(*message, kFixmlHead + c.sent + "</FIXML>") << c.body;
    }
}

TEST(ClientMessage, BodyWithoutPercentDIsRefused) {
    EXPECT_FALSE(clientMessage("", 41));
    EXPECT_FALSE(clientMessage(R"(<Order ClOrdID="%s"/>)", 41));
    EXPECT_FALSE(clientMessage("%D %i %", 41));
}

TEST(ClientFilter, NameQuotedIdAndTrailingBlank) {
    EXPECT_EQ(clientFilter("ClOrdID", 41), "ClOrdID=\"41\" ");
    EXPECT_EQ(clientFilter("ReqID", 3), "ReqID=\"3\" ");
}

TEST(ClientFilters, TheOldestGoesOnceTheLimitIsReached) {
    test::PartsFixture<test::SessionParts> f("client-filters");
    ClientFilters& filters = f.parts.session.clientFilters;
    for (std::size_t i = 0; i <= ClientFilters::kLimit; ++i) filters.add(clientFilter("ID", static_cast<int>(i)));
    const auto texts = filters.texts();
    ASSERT_EQ(texts.size(), ClientFilters::kLimit);
    EXPECT_EQ(texts.front(), clientFilter("ID", 1));
    EXPECT_EQ(texts.back(), clientFilter("ID", static_cast<int>(ClientFilters::kLimit)));

    // a message about the dropped one is no longer copied; one about the newest is
    EXPECT_EQ(filters.copyMatching(R"(<X ID="0" />)"), 0);
    EXPECT_EQ(filters.copyMatching("<X " + clientFilter("ID", static_cast<int>(ClientFilters::kLimit)) + "/>"), 1);
}
