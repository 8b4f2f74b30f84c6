#pragma once
// What a request to the synchronous port holds, read with tinyxml2: the one message element
// under the FIXML root, its attributes in document order and the instrument and quantity
// children the handlers need.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvo::tradeapp {

struct FixmlRequest {
    bool wellFormed = false;  // parsed, with a FIXML root holding a message element
    std::string problem;      // why not, for the business reject
    std::string element;      // e.g. "Order", "UserReq"
    std::vector<std::pair<std::string, std::string>> attributes;
    std::optional<std::string> symbol;    // Instrmt Sym directly under the element
    std::optional<std::string> quantity;  // OrdQty Qty directly under the element
    std::vector<std::string> listedSymbols;  // InstReq/Instrmt Sym (market-data subscriptions)

    std::optional<std::string> attribute(std::string_view name) const;
};

FixmlRequest parseFixmlRequest(std::string_view text);

}  // namespace zelvo::tradeapp
