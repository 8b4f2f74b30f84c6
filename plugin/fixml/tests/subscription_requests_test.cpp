// The subscription requests byte for byte: what the trading application parses.
#include <gtest/gtest.h>

#include "plugin/fixml/subscription_requests.h"

using namespace zelvo;

// The request number goes into ReqID as given. The session-state request is an empty element with
// SubReqTyp="1", while the cancel is SubReqTyp="2" with an explicit closing tag.
TEST(SubscriptionRequests, SessionStatesAndCancelCarryTheirRequestNumber) {
    EXPECT_EQ(sessionStatesRequest(0),
              R"(<FIXML v="5.0" r="20080317" s="20080314"><TrdgSesStatReq ReqID="0" SubReqTyp="1"/></FIXML>)");
    EXPECT_EQ(cancelMarketDataRequest(17),
              R"(<FIXML v="5.0" r="20080317" s="20080314"><MktDataReq ReqID="17" SubReqTyp="2"></MktDataReq></FIXML>)");
    // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit in
    // int; its full ten digits and the sign must come out unchanged.
    EXPECT_EQ(sessionStatesRequest(-2147483647 - 1),
              R"(<FIXML v="5.0" r="20080317" s="20080314"><TrdgSesStatReq ReqID="-2147483648" SubReqTyp="1"/></FIXML>)");
}

TEST(SubscriptionRequests, SubscribeNamesEveryTickerInOrder) {
    EXPECT_EQ(subscribeTickersRequest(3, {"KGHM", "PKOBP", "FW20Z2620"}),
              R"(<FIXML v="5.0" r="20080317" s="20080314"><MktDataReq ReqID="3" SubReqTyp="1" MktDepth="1">)"
              R"(<InstReq><Instrmt Sym="KGHM"/><Instrmt Sym="PKOBP"/><Instrmt Sym="FW20Z2620"/></InstReq>)"
              R"(</MktDataReq></FIXML>)");
    // The builder does not refuse an empty list: it still writes an empty InstReq pair.
    EXPECT_EQ(subscribeTickersRequest(4, {}),
              R"(<FIXML v="5.0" r="20080317" s="20080314"><MktDataReq ReqID="4" SubReqTyp="1" MktDepth="1">)"
              R"(<InstReq></InstReq></MktDataReq></FIXML>)");
}

TEST(SubscriptionRequests, TickerTextsAreEscaped) {
    // The '>' and the apostrophe become &gt; and &apos; inside the Sym attribute, so a ticker's
    // text cannot end the attribute or the element early.
    EXPECT_EQ(subscribeTickersRequest(1, {"A>B'C"}),
              R"(<FIXML v="5.0" r="20080317" s="20080314"><MktDataReq ReqID="1" SubReqTyp="1" MktDepth="1">)"
              R"(<InstReq><Instrmt Sym="A&gt;B&apos;C"/></InstReq></MktDataReq></FIXML>)");
}
