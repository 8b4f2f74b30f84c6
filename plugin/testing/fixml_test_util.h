#pragma once
// Small helpers shared by the library's tests.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// Polls `pred` until it holds or about `timeoutMs` of real time has gone.
template <class Pred>
bool eventually(Pred pred, int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Polls `condition` every 5 ms until it holds or `limit` of real time has gone.
template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline std::vector<std::string> withPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

}  // namespace zelvo::test
