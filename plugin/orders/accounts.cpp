/*
 * Keeps the trading application's account statements in a list guarded by the state mutex and
 * hands out copies. A FIXML Statement notification is parsed with tinyxml2. Each Statement element
 * is read and then applied to its account, which queues an ACC line. After all of them, every
 * position goes to the panel as TCK lines. The AFL queries read positions by account and ticker,
 * and accountFor picks the derivatives or shares account from the ticker's prefix.
 */
#include "plugin/orders/accounts.h"

#include <tinyxml2.h>

#include <mutex>

#include "plugin/base/module_state.h"
#include "plugin/base/ticker.h"
#include "plugin/log/log.h"
#include "plugin/log/panel_lines.h"
#include "protocol/command_texts.h"
#include "protocol/numbers.h"

namespace zelvo {

bool validAccountNumber(std::string_view number) {
    return !number.empty() && number.size() <= kAccountNumberLimit && detail::plainText(number);
}

std::string positionLine(const AccountPosition& position) {
    std::string out = position.ticker + " " + protocol::formatInt(position.quantity);
    // The blocked part appears only when it is non-zero. Ticker "ABC", quantity 10, blocked 3
    // gives "ABC 10 (3)"; blocked 0 gives "ABC 10".
    if (position.blocked != 0) out += " (" + protocol::formatInt(position.blocked) + ")";
    return out;
}

std::string accountLine(const AccountStatement& account) {
    return protocol::cmd::acc(account.number, account.cash, account.freeDeposit, account.type);
}

// Finds an exact, case-sensitive match by linear search; the caller holds the state mutex.
AccountStatement* Accounts::findLocked(std::string_view number) {
    for (auto& a : accounts_)
        if (a.number == number) return &a;
    return nullptr;
}

const AccountStatement* Accounts::findLocked(std::string_view number) const {
    for (const auto& a : accounts_)
        if (a.number == number) return &a;
    return nullptr;
}

std::optional<AccountStatement> Accounts::findAccount(std::string_view number) const {
    if (number.empty()) return std::nullopt;
    std::lock_guard lock(state_.stateMutex);
    const AccountStatement* a = findLocked(number);
    if (!a) return std::nullopt;
    return *a;
}

bool Accounts::findOrAddAccount(std::string_view number) {
    // Validation runs before the lock. A number already known returns true and leaves the account
    // unchanged.
    if (!validAccountNumber(number)) return false;
    std::lock_guard lock(state_.stateMutex);
    if (findLocked(number)) return true;
    AccountStatement a;
    a.number = std::string(number);
    accounts_.push_back(std::move(a));
    return true;
}

std::vector<AccountStatement> Accounts::accountList() const {
    std::lock_guard lock(state_.stateMutex);
    return accounts_;
}

std::optional<std::string> Accounts::firstAccountOfType(int type) const {
    std::lock_guard lock(state_.stateMutex);
    for (const auto& a : accounts_)
        if (a.type == type) return a.number;
    return std::nullopt;
}

std::optional<std::string> Accounts::accountFor(std::string_view ticker) const {
    // one hold of the (recursive) state lock: the prefixes and the accounts are read together
    std::lock_guard lock(state_.stateMutex);
    if (!derivativesLoaded()) return std::nullopt;
    if (isDerivative(ticker)) {
        // With no derivatives account, the ticker falls through to the first shares account.
        if (auto derivatives = firstAccountOfType(accountType::kDerivatives)) return derivatives;
    }
    return firstAccountOfType(accountType::kShares);
}

bool Accounts::parseStatement(const tinyxml2::XMLElement& statement) {
    return applyStatement(readStatement(statement));
}

bool Accounts::applyStatement(const StatementContent& content) {
    if (!validAccountNumber(content.account)) {
        // A missing Acct returns false silently; only a present but invalid number is logged to
        // the file.
        if (!content.account.empty())
            log_.write("Nieprawidłowy numer rachunku w wyciągu", content.account, loglevel::kFile);
        return false;
    }
    // the whole refill happens under the state lock: readers see the old positions or the new
    // ones, never a list half rebuilt
    std::lock_guard lock(state_.stateMutex);
    findOrAddAccount(content.account);
    // The pointer is not null: the number passed validation and was found or appended under the
    // same lock.
    AccountStatement& a = *findLocked(content.account);
    // Positions and type are replaced outright. Cash and free deposit keep their old values when
    // the statement does not name them.
    a.positions = content.positions;
    a.type = content.type;
    if (content.cash) a.cash = *content.cash;
    if (content.freeDeposit) a.freeDeposit = *content.freeDeposit;
    // The line is queued while the state lock is still held, so the ACC line carries the values
    // just applied.
    panel_.queueCommand(accountLine(a));
    return true;
}

void Accounts::pushPositions() {
    std::lock_guard lock(state_.stateMutex);
    // The bare "TCK" line is queued even when no account has positions.
    panel_.queueCommand("TCK");
    for (const auto& a : accounts_)
        for (const auto& p : a.positions) panel_.queueCommand(protocol::cmd::tck(p.ticker, p.quantity, p.blocked));
}

int Accounts::parseStatements(std::string_view fixml) {
    tinyxml2::XMLDocument doc;
    // A parse failure or a missing root returns -1 before anything is applied or queued.
    if (doc.Parse(fixml.data(), fixml.size()) != tinyxml2::XML_SUCCESS) return -1;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return -1;
    int applied = 0;
    for (auto* s = root->FirstChildElement("Statement"); s; s = s->NextSiblingElement("Statement"))
        if (parseStatement(*s)) ++applied;
    // This runs once the text parses, even when no statement was applied.
    pushPositions();
    return applied;
}

std::optional<std::int32_t> Accounts::positionField(std::string_view account, std::string_view ticker,
                                                    std::int32_t AccountPosition::*field) const {
    std::lock_guard lock(state_.stateMutex);
    const AccountStatement* a = account.empty() ? nullptr : findLocked(account);
    if (!a) return std::nullopt;
    for (const auto& p : a->positions)
        if (equalsNoCase(p.ticker, ticker)) return p.*field;
    // 0 means the account is known but holds no position with this ticker; an empty or unknown
    // account gives nothing.
    return 0;
}

std::optional<std::int32_t> Accounts::positionQuantity(std::string_view account, std::string_view ticker) const {
    return positionField(account, ticker, &AccountPosition::quantity);
}

std::optional<std::int32_t> Accounts::positionBlocked(std::string_view account, std::string_view ticker) const {
    return positionField(account, ticker, &AccountPosition::blocked);
}

std::optional<std::string> Accounts::positionText(std::string_view account, int index) const {
    std::lock_guard lock(state_.stateMutex);
    const AccountStatement* a = account.empty() ? nullptr : findLocked(account);
    if (!a || index < 0 || static_cast<std::size_t>(index) >= a->positions.size()) return std::nullopt;
    return positionLine(a->positions[static_cast<std::size_t>(index)]);
}

void Accounts::release() {
    std::lock_guard lock(state_.stateMutex);
    accounts_.clear();
    // The prefix list becomes absent, not merely empty, so it counts as not loaded until
    // loadDerivatives runs again.
    derivatives_.reset();
}

}  // namespace zelvo
