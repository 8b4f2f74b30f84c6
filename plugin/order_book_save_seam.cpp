// Stand-in for the order file's save until the order book writes the file itself.
#include "plugin/order_book.h"
#include "plugin/plugin.h"

namespace zelvo {

int OrderBook::save() {
    plugin_.log.write("Zapis listy zleceń: zapis pliku jeszcze niedostępny", std::nullopt, loglevel::kFile);
    return 0;
}

}  // namespace zelvo
