#include "plugin/orders/order_merge.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plugin/base/ticker.h"
#include "protocol/text_codec.h"

namespace zelvo {

using protocol::zelvoOrder;
namespace orderBit = protocol::orderBit;
namespace orderLimit = protocol::orderLimit;

namespace {

// The texts an answer may bring, where the record keeps each and its longest form.
struct AnswerText {
    std::uint32_t bit;
    std::string zelvoOrder::*field;
    std::size_t limit;
};
const AnswerText kAnswerTexts[] = {
    {orderBit::ordId, &zelvoOrder::ordId, orderLimit::ordId},
    {orderBit::ordId2, &zelvoOrder::ordId2, orderLimit::ordId2},
    {orderBit::instrumentId, &zelvoOrder::instrumentId, orderLimit::instrumentId},
    {orderBit::ordType, &zelvoOrder::ordType, orderLimit::ordType},
};

// The text as it may go into a line of the order file: cut to its limit, or nothing when it is
// no token.
std::string_view tokenOf(const zelvoOrder& order, const AnswerText& text) {
    const std::string& value = order.*text.field;
    if (!protocol::isOrderToken(value)) return {};
    return protocol::cutUtf8(value, text.limit);
}

}  // namespace

MergeResult merge(zelvoOrder& stored, const zelvoOrder& fresh) {
    MergeResult result;
    const int statusBefore = stored.status;

    for (const AnswerText& answerText : kAnswerTexts) {
        if (!fresh.has(answerText.bit)) {
            continue;
        }
        const std::string_view text = tokenOf(fresh, answerText);
        if (text.empty()) {
            continue;  // the answer's text cannot stand in the file: keep ours
        }
        std::string& ours = stored.*answerText.field;
        if (!equalsNoCase(ours, text)) {
            result.changed = true;
        }
        ours = std::string(text);
        stored.present |= answerText.bit;
    }

    // An integer or price field the answer carries.
    const auto take = [&](std::uint32_t bit, auto zelvoOrder::*field) {
        if (!fresh.has(bit)) {
            return;
        }
        if (stored.*field != fresh.*field) {
            result.changed = true;
        }
        stored.*field = fresh.*field;
        stored.present |= bit;
    };
    take(orderBit::price, &zelvoOrder::price);
    take(orderBit::stopPrice, &zelvoOrder::stopPrice);
    take(orderBit::status, &zelvoOrder::status);
    take(orderBit::tradeDate, &zelvoOrder::tradeDate);
    take(orderBit::filledFromAnswer, &zelvoOrder::filled);

    if (fresh.has(orderBit::status) && fresh.status != statusBefore) {
        result.snd = true;
        result.sndCode = fresh.status;
    }
    return result;
}

}  // namespace zelvo
