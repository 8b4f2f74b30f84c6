// Money and positions of the accounts, as the latest statements of the trading application left
// them.
#include "plugin/base/errors.h"
#include "plugin/base/module_state.h"
#include "plugin/log/log.h"
#include "plugin/orders/accounts.h"
#include "plugin/requests/afl_functions.h"
#include "plugin/requests/argument_checks.h"
#include "plugin/requests/parts.h"

namespace zelvo::afl {
namespace {

// Reads one double of an account's latest statement, picked by the member pointer (cash or
// freeDeposit); a bad account number returns kUnknownAccount, and an account with no statement
// returns kNoStatement.
AflResult money(Parts& parts, const AflArgs& args, double AccountStatement::*field) {
    // Set first, so an account without a statement returns kNoStatement while lastError still
    // holds kUnknownAccount.
    parts.state.lastError.set(err::kUnknownAccount);
    const std::string account = args.text(0);
    // An empty number, or one longer than kAccountNumberLimit, is refused and logged before any
    // lookup.
    if (account.empty() || account.size() > kAccountNumberLimit) {
        parts.log.write("Numer rachunku " + padLeft(account, 20) + " nieprawidłowy!", std::string_view{},
                        loglevel::kUser);
        return AflResult::number(err::kUnknownAccount);
    }
    const auto statement = parts.accounts.findAccount(account);
    if (!statement) return AflResult::number(kNoStatement);
    parts.state.lastError.clear();
    return AflResult::number((*statement).*field);
}

// Chooses between the held and the blocked quantity of a position.
enum class Quantity { held, blocked };

// `accountIndex` < 0: the account accountFor chooses for the ticker.
AflResult position(Parts& parts, const AflArgs& args, int accountIndex, Quantity which) {
    const auto ticker = checkTicker(parts, args.text(0));
    if (!ticker) return AflResult::number(kNoStatement);
    // With accountIndex -1 an empty account text is passed, while kivPositionsAcc and
    // kivBlockedPositionsAcc pass 1 and read the account from the second argument.
    const auto account = checkAccount(parts, accountIndex < 0 ? std::string() : args.text(accountIndex), *ticker);
    std::optional<std::int32_t> quantity;
    if (account) {
        quantity = which == Quantity::held ? parts.accounts.positionQuantity(*account, *ticker)
                                           : parts.accounts.positionBlocked(*account, *ticker);
    }
    // A refused account and a position the accounts do not know end the same way: kUnknownAccount
    // in lastError, kNoStatement returned.
    if (!quantity) {
        parts.state.lastError.set(err::kUnknownAccount);
        return AflResult::number(kNoStatement);
    }
    parts.state.lastError.clear();
    return AflResult::number(*quantity);
}

}  // namespace

AflResult kivCash(Parts& parts, const AflArgs& args) { return money(parts, args, &AccountStatement::cash); }

AflResult kivFreeDeposit(Parts& parts, const AflArgs& args) {
    return money(parts, args, &AccountStatement::freeDeposit);
}

AflResult kivPositions(Parts& parts, const AflArgs& args) { return position(parts, args, -1, Quantity::held); }

AflResult kivBlockedPositions(Parts& parts, const AflArgs& args) {
    return position(parts, args, -1, Quantity::blocked);
}

AflResult kivPositionsAcc(Parts& parts, const AflArgs& args) { return position(parts, args, 1, Quantity::held); }

AflResult kivBlockedPositionsAcc(Parts& parts, const AflArgs& args) {
    return position(parts, args, 1, Quantity::blocked);
}

}  // namespace zelvo::afl
