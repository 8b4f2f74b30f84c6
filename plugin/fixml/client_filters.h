#pragma once
// Filter texts of the formulas' own FIXML messages: a message of the trading application that
// contains one of them is copied to "clientFIXML.txt" in the working folder.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

class ModuleState;

class ClientFilters {
public:
    static constexpr const char* kFileName = "clientFIXML.txt";
    // Filters kept at most: every client message adds one and nothing else removes them, so a
    // formula sending all day would grow the list (and every notification's scan) without end.
    // The oldest goes first: the answers about it have long come.
    static constexpr std::size_t kLimit = 1000;

    explicit ClientFilters(ModuleState& state) : state_(state) {}

    // Appends a filter; at kLimit the oldest is dropped.
    void add(std::string_view filter);
    std::vector<std::string> texts() const;
    void clear();

    // Appends the message and a line end to the file once for every filter it contains; the
    // number of copies written. Under the state lock (lock 4).
    int copyMatching(std::string_view message);

private:
    ModuleState& state_;
    std::vector<std::string> filters_;  // guarded by state_.stateMutex
};

}  // namespace zelvo
