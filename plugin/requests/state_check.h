#pragma once
// The link state's word before an order action of a formula or the panel.
namespace zelvo {

struct Parts;

// 0 when order actions may go on; 1 (lastError set, ERR line queued) when the link state
// refuses them.
int checkState(Parts& parts);

}  // namespace zelvo
