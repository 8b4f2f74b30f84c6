#pragma once
// Statement notifications of the trading application, built for a test.
#include <string>
#include <utility>
#include <vector>

namespace zelvo::test {

// One position of a Statement element built for a test.
struct PositionXml {
    std::string sym;  // empty: no Sym attribute
    std::string qty;  // empty: no Acc110
    std::string blocked;  // empty: no Acc120
    std::string id;       // empty: no ID
};

// <Statement Acct=... [ike=...] [type=...]> with Position and Fund children. An attribute whose
// value is given as nullptr is left out.
std::string statementXml(const char* acct, const char* ike, const char* type,
                         const std::vector<PositionXml>& positions,
                         const std::vector<std::pair<std::string, std::string>>& funds = {});
// A notification holding the given Statement elements.
std::string notificationXml(const std::vector<std::string>& statements);

}  // namespace zelvo::test
