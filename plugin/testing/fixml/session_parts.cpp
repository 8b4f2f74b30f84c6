#include "plugin/testing/fixml/session_parts.h"

#include <utility>

#include "plugin/testing/fixml_test_util.h"

namespace zelvo::test {

int NoOrdersYet::count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(tickers_.size());
}

std::vector<std::string> NoOrdersYet::tickers() const {
    std::lock_guard lock(mutex_);
    return tickers_;
}

void NoOrdersYet::add(std::string ticker) {
    std::lock_guard lock(mutex_);
    tickers_.push_back(std::move(ticker));
}

SessionParts::SessionParts(std::filesystem::path workDir, platform::Clock* clock)
    : LogParts(std::move(workDir), clock) {}

SessionParts::~SessionParts() { session.release(); }

bool logInDirectly(FixmlTransport& transport) {
    // Returns false without sending when the port is not usable; a reply without text becomes
    // empty and so also reads as not accepted.
    if (transport.readSyncPort() != PortState::Usable) return false;
    const auto answer = transport.syncExchange(kFixmlLogin).text.value_or("");
    return answer.find("UserStat=\"1\"") != std::string::npos;
}

}  // namespace zelvo::test
