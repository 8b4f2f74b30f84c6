#pragma once
// Filter texts of the formulas' own FIXML messages: a message of the trading application that
// contains one of them is copied to "clientFIXML.txt" in the working folder.
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

class Plugin;

class ClientFilters {
public:
    static constexpr const char* kFileName = "clientFIXML.txt";

    explicit ClientFilters(Plugin& plugin) : plugin_(plugin) {}

    void add(std::string_view filter);
    std::vector<std::string> texts() const;
    void clear();

    // Appends the message and a line end to the file once for every filter it contains; the
    // number of copies written. Under the state lock (lock 4).
    int copyMatching(std::string_view message);

private:
    Plugin& plugin_;
    std::vector<std::string> filters_;  // guarded by plugin_.stateMutex
};

}  // namespace zelvo
