/*
 * Removes one text by position from the owned list, leaving the list unchanged for any position
 * outside it.
 */
#include "plugin/text_list.h"

namespace zelvo {

void TextList::removeText(std::ptrdiff_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= texts_.size()) return;
    texts_.erase(texts_.begin() + position);
}

}  // namespace zelvo
