#pragma once
// Account statements of the trading application, the derivatives prefixes, ACC and TCK lines.
//
// Every public function takes the state lock (Plugin::stateMutex, lock 4) for as long as it
// reads or changes the accounts and hands out copies only, so a formula thread never sees a
// position list that the FIXML reader is rebuilding.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/fixml/account_statements.h"

namespace tinyxml2 {
class XMLElement;
}

namespace zelvo {

class Log;
class ModuleState;
class PanelLines;

namespace accountType {
constexpr int kOther = 0;
constexpr int kShares = 2;
constexpr int kDerivatives = 4;
constexpr int kIke = 8;
}  // namespace accountType

constexpr std::size_t kAccountNumberLimit = 20;       // bytes, as the AFL functions accept
constexpr std::size_t kInstrumentIdLimit = 12;        // bytes
constexpr std::size_t kDerivativePrefixLimit = 1022;  // bytes; a longer line gives several prefixes
constexpr double kNoStatement = -9000000;             // money and positions of an unknown account

struct AccountPosition {
    std::string instrumentId;  // at most 12 bytes, may be empty
    std::string ticker;        // 1 to 20 bytes, a valid ticker
    std::int32_t quantity = 0;
    std::int32_t blocked = 0;
};

struct AccountStatement {
    std::string number;  // 1 to 20 bytes
    double cash = 0;
    double freeDeposit = 0;
    std::vector<AccountPosition> positions;  // in the order of the latest statement
    int type = accountType::kOther;          // one value of accountType
};

// One Statement element as read, before it is applied to its account.
struct StatementContent {
    std::string account;                 // attribute Acct, empty when missing
    int type = accountType::kOther;
    std::vector<AccountPosition> positions;
    std::optional<double> cash;          // set only when a Fund named it
    std::optional<double> freeDeposit;
};

// Reads a Statement element (no state touched, no lock). Positions without Instrmt or Sym, or
// whose Sym is not a valid ticker, are left out.
StatementContent readStatement(const tinyxml2::XMLElement& statement);

// A number text of a statement: every blank removed, then the leading decimal integer (0 when
// there is none or it does not fit in 32 bits).
std::int32_t statementInteger(std::string_view text);
// Likewise a decimal number with '.' as its point (0 when there is none or it is not finite).
double statementNumber(std::string_view text);

// 1 to 20 bytes with no blank, quote, '<', '&' or control byte: a number that goes unquoted into
// command lines and the order file.
bool validAccountNumber(std::string_view number);

// "%s %d" with the ticker and quantity, or "%s %d (%d)" when some of it is blocked.
std::string positionLine(const AccountPosition& position);

// "ACC %s CASH=%.2lf FREE=%.2lf TYPE=%d" with '.' as the point whatever the locale.
std::string accountLine(const AccountStatement& account);

class Accounts : public AccountStatements {
public:
    Accounts(ModuleState& state, Log& log, PanelLines& panel) : state_(state), log_(log), panel_(panel) {}

    // --- accounts -------------------------------------------------------------------------
    // A copy of the account whose number equals `number` exactly, or nothing.
    std::optional<AccountStatement> findAccount(std::string_view number) const;
    // true when the account is known or has just been appended with cash 0, free deposit 0,
    // no positions and type 0; false for an empty number or one validAccountNumber refuses.
    bool findOrAddAccount(std::string_view number);
    // Copies of all accounts in the order they first appeared.
    std::vector<AccountStatement> accountList() const;
    // The number of the first account of `type` in list order, or nothing.
    std::optional<std::string> firstAccountOfType(int type) const;
    // The number of the account for `ticker` when the formula or the panel names none: the first
    // derivatives account when the ticker begins with a derivatives prefix and such an account
    // exists, else the first shares account; nothing before the prefix list was loaded or when
    // no account fits.
    std::optional<std::string> accountFor(std::string_view ticker) const;

    // --- statements (the FIXML reader) ----------------------------------------------------
    // Refills the account named by the element's Acct (adding it when new) and queues its ACC
    // line. false, with nothing changed, when Acct is missing or unusable.
    bool parseStatement(const tinyxml2::XMLElement& statement);
    // The same for content already read; the account is content.account.
    bool applyStatement(const StatementContent& content);
    // Queues "TCK" and then "TCK <positionText>" for every position of every account.
    void pushPositions();
    // A whole Statement notification: every "Statement" child of the root in document order
    // through parseStatement, then pushPositions once. The number of statements applied; -1
    // when the text does not parse (nothing queued then).
    int parseStatements(std::string_view fixml) override;

    // --- positions (the AFL queries) ------------------------------------------------------
    // The quantity (blocked quantity) of the account's first position whose ticker equals
    // `ticker` without regard to case; 0 when it holds none; nothing when the account is unknown.
    std::optional<std::int32_t> positionQuantity(std::string_view account, std::string_view ticker) const;
    std::optional<std::int32_t> positionBlocked(std::string_view account, std::string_view ticker) const;
    // positionLine of the account's position at `index`; nothing for an unknown account or an
    // index outside its positions.
    std::optional<std::string> positionText(std::string_view account, int index) const;

    // --- derivatives prefixes ---------------------------------------------------------------
    // Replaces the prefix list by the lines of "ListaDerywatow.txt" in the working folder (line
    // ends removed, empty lines skipped); the number of prefixes. A file that cannot be read
    // leaves the new list empty.
    int loadDerivatives();
    // Whether loadDerivatives has run since the library was loaded or released.
    bool derivativesLoaded() const;
    // A copy of the prefixes (empty when not loaded).
    std::vector<std::string> derivativesList() const;
    // Whether the ticker begins with one of the prefixes (exact, case counts).
    bool isDerivative(std::string_view ticker) const;

    // Forgets every account and the prefix list (the library's Release).
    void release();

private:
    ModuleState& state_;
    Log& log_;
    PanelLines& panel_;
    // Guarded by state_.stateMutex.
    std::vector<AccountStatement> accounts_;
    std::optional<std::vector<std::string>> derivatives_;

    std::optional<std::int32_t> positionField(std::string_view account, std::string_view ticker,
                                              std::int32_t AccountPosition::*field) const;
    AccountStatement* findLocked(std::string_view number);
    const AccountStatement* findLocked(std::string_view number) const;
};

}  // namespace zelvo
