#pragma once
// Small helpers shared by the library's tests.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "testsupport/text.h"
#include "testsupport/wait.h"

namespace zelvo::test {

// The FIXML root element every message of the trading application opens with.
inline const std::string kFixmlHead = R"(<FIXML v="5.0" r="20080317" s="20080314">)";
// The stand-in's login, sent straight through the synchronous port.
inline const std::string kFixmlLogin =
    kFixmlHead + R"(<UserReq UserReqID="900" UserReqTyp="1" Username="QXV" Password="WVZ"/></FIXML>)";

inline std::string readWholeFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Of command lines, those that start with `word` followed by a blank or the end of the line.
inline std::vector<std::string> commandsOf(const std::vector<std::string>& lines, std::string_view word) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        if (line.size() >= word.size() && std::string_view(line).substr(0, word.size()) == word &&
            (line.size() == word.size() || line[word.size()] == ' '))
            out.push_back(line);
    }
    return out;
}

inline std::vector<std::string> withPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

}  // namespace zelvo::test
