#pragma once
// The FIXML session and its transport with what they are built on, for tests of the session's
// parts: what the session hands to today's orders, the accounts and the registered tickers stays
// with a stand-in of the test's.
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "plugin/fixml/account_statements.h"
#include "plugin/fixml/execution_reports.h"
#include "plugin/fixml/fixml_session.h"
#include "plugin/fixml/fixml_transport.h"
#include "plugin/fixml/instrument_list.h"
#include "plugin/testing/log/log_parts.h"

namespace zelvo::test {

// Before the start path: no order book and no accounts, so reports and statements change
// nothing; the registered tickers are those a test adds, and trading-session states are not kept.
class NoOrdersYet final : public ExecutionReports, public AccountStatements, public InstrumentList {
public:
    bool applyReport(const protocol::zelvoOrder&, std::string_view, std::string_view, bool) override {
        return false;
    }
    void settleReports(bool) override {}
    bool checkDayChange(int) override { return false; }
    int parseStatements(std::string_view) override { return 0; }

    int count() const override;
    std::vector<std::string> tickers() const override;
    void applySessionState(std::string_view, int) override {}
    // Registers a ticker after those before it.
    void add(std::string ticker);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> tickers_;
};

// The log's parts, the session and its transport, wired as the module object wires them.
struct SessionParts : LogParts {
    SessionParts(std::filesystem::path workDir, platform::Clock* clock);
    // The session's threads end before the parts they use go.
    ~SessionParts();

    NoOrdersYet orders;
    FixmlSession session{*this, log, panel, transport, orders, orders, orders};
    FixmlTransport transport{*this, log, session};
};

// Logs in through the synchronous port with the stand-in's login, without starting the session;
// true when the port answered and the stand-in accepted it.
bool logInDirectly(FixmlTransport& transport);

}  // namespace zelvo::test
