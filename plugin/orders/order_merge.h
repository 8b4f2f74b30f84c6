#pragma once
// An answer of the trading application brought into a stored order of the book.
#include "protocol/zelvo_order.h"

namespace zelvo {

// An answer F merged into the stored order S.
struct MergeResult {
    bool changed = false;   // a compared field changed
    int sndCode = 0;        // valid when `snd`
    bool snd = false;       // the status changed: the caller queues "SND <sndCode>"
};
// Takes from F, when F has them: ordId, ordId2, instrumentId, ordType (compared without regard
// to ASCII case; texts that are no order token are not taken), price, stopPrice, status,
// tradeDate, and filled with 0x40000. A status change asks for SND only when F carries a
// status: an answer without one never gives "SND 0".
MergeResult merge(protocol::zelvoOrder& stored, const protocol::zelvoOrder& fresh);

}  // namespace zelvo
