// Money and positions of the accounts, as the latest statements of the trading application left
// them.
#include "plugin/orders/accounts.h"
#include "plugin/plugin.h"
#include "plugin/requests/afl_functions.h"
#include "plugin/requests/argument_checks.h"

namespace zelvo::afl {
namespace {

AflResult money(Plugin& plugin, const AflArgs& args, double AccountStatement::*field) {
    plugin.lastError.set(err::kUnknownAccount);
    const std::string account = args.text(0);
    if (account.empty() || account.size() > kAccountNumberLimit) {
        plugin.log.write("Numer rachunku " + padLeft(account, 20) + " nieprawidłowy!", std::string_view{},
                         loglevel::kUser);
        return AflResult::number(err::kUnknownAccount);
    }
    const auto statement = plugin.accounts.findAccount(account);
    if (!statement) return AflResult::number(kNoStatement);
    plugin.lastError.clear();
    return AflResult::number((*statement).*field);
}

enum class Quantity { held, blocked };

// `accountIndex` < 0: the account accountFor chooses for the ticker.
AflResult position(Plugin& plugin, const AflArgs& args, int accountIndex, Quantity which) {
    const auto ticker = checkTicker(plugin, args.text(0));
    if (!ticker) return AflResult::number(kNoStatement);
    const auto account = checkAccount(plugin, accountIndex < 0 ? std::string() : args.text(accountIndex), *ticker);
    std::optional<std::int32_t> quantity;
    if (account) {
        quantity = which == Quantity::held ? plugin.accounts.positionQuantity(*account, *ticker)
                                           : plugin.accounts.positionBlocked(*account, *ticker);
    }
    if (!quantity) {
        plugin.lastError.set(err::kUnknownAccount);
        return AflResult::number(kNoStatement);
    }
    plugin.lastError.clear();
    return AflResult::number(*quantity);
}

}  // namespace

AflResult kivCash(Plugin& plugin, const AflArgs& args) { return money(plugin, args, &AccountStatement::cash); }

AflResult kivFreeDeposit(Plugin& plugin, const AflArgs& args) {
    return money(plugin, args, &AccountStatement::freeDeposit);
}

AflResult kivPositions(Plugin& plugin, const AflArgs& args) { return position(plugin, args, -1, Quantity::held); }

AflResult kivBlockedPositions(Plugin& plugin, const AflArgs& args) {
    return position(plugin, args, -1, Quantity::blocked);
}

AflResult kivPositionsAcc(Plugin& plugin, const AflArgs& args) { return position(plugin, args, 1, Quantity::held); }

AflResult kivBlockedPositionsAcc(Plugin& plugin, const AflArgs& args) {
    return position(plugin, args, 1, Quantity::blocked);
}

}  // namespace zelvo::afl
