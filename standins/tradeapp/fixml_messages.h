#pragma once
// Every message the simulated application writes, built with tinyxml2's printer (attribute
// values escaped) as one compact line: <FIXML v="5.0" r="20080317" s="20080314">…</FIXML>.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "standins/tradeapp/order_book.h"

namespace zelvo::tradeapp::fixml {

// ExecTyp of a report: what happened, beside Stat (where the order stands).
enum class ReportType : char {
    New = '0',
    Trade = 'F',
    Cancelled = '4',
    Replaced = '5',
    PendingCancel = '6',
    Rejected = '8',
    Expired = 'C',
    PendingReplace = 'E',
    Status = 'I',
};

struct ReportDetails {
    ReportType type = ReportType::New;
    std::string execId;
    int tradeDate = 0;        // TrdDt, YYYYMMDD
    std::string txnTime;      // TxnTm, YYYYMMDD-HH:MM:SS
    std::string instrumentId;  // Instrmt ID
    std::optional<int> statusRequestId;  // StatReqID, in answers to OrdStatReq
    std::int64_t lastQuantity = 0;       // LastQty and LastPx on trades
    Amount lastPrice = 0;
    std::string rejectText;  // RejRsn and Txt: a rejected order or a refused cancel or modify
    bool withoutOrdId = false;  // the order named by OrdID2 alone
};

std::string executionReport(const Order& order, const ReportDetails& details);

// UserReq answers and pushes. UserReqID and UserStatText are left out when empty.
std::string userResponse(std::string_view requestId, std::string_view user, int userStat,
                         std::string_view userStatText);

std::string statement(const std::vector<AccountView>& accounts);

std::string tradingSessionStatus(std::string_view ticker, std::string_view instrumentId, std::string_view phase);
std::string tradingSessionAnswer(std::string_view requestId, std::string_view subscription);

std::string marketDataAnswer(std::string_view requestId,
                             const std::vector<std::pair<std::string, std::optional<Amount>>>& instruments);

std::string heartbeat();

std::string applicationReport(int reportId, int linkDelayMs);

std::string businessReject(std::string_view refMsgType, std::string_view refId, int reason, std::string_view text);

// A message of the formula's own: answered (Stat "0") and later reported (Stat "1") with its
// element name in MsgTyp and its attributes copied, each followed by a blank.
std::string clientMessage(bool report, std::string_view msgType,
                          const std::vector<std::pair<std::string, std::string>>& attributes);

}  // namespace zelvo::tradeapp::fixml
