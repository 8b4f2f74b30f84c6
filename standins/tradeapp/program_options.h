#pragma once
// Command line of the tradeapp-sim program:
//   tradeapp-sim [--user U] [--password P] [--price TICKER=PRICE ...] [--heartbeat MS]
//                [--reports-before-answer]
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zelvo::tradeapp {

struct ProgramOptions {
    std::optional<std::string> user;
    std::optional<std::string> password;
    std::map<std::string, double> prices;
    std::optional<unsigned> heartbeatMs;
    bool reportsBeforeAnswer = false;  // a new order's reports go out before its answer
    bool help = false;
};

struct ParsedOptions {
    ProgramOptions options;
    std::string error;  // empty when the line was understood
};

ParsedOptions parseProgramOptions(const std::vector<std::string>& args);  // without the program name

const char* programUsage();

// The text with every Password attribute's value hidden, for printing.
std::string hidePasswords(std::string text);

}  // namespace zelvo::tradeapp
