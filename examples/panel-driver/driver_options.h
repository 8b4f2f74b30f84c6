#pragma once
// panel-driver's arguments and the scripted user's actions, as text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::driver {

// One action of the scripted user, e.g. "rows KGHM,FW20M26", "mode Włączony dla wszystkich
// walorów", "buy KGHM 10 150", "sell KGHM 5 0", "cancel 1000001".
struct Action {
    enum class Kind { Rows, Mode, Buy, Sell, Cancel };
    Kind kind = Kind::Rows;
    std::string text;                  // the action as written
    std::vector<std::string> tickers;  // Rows; Buy/Sell: the one ticker
    std::string word;                  // Mode: the item's text; Cancel: the order ID
    int quantity = 0;                  // Buy/Sell
    std::string limit;                 // Buy/Sell: the limit as the user types it ("0": none)

    friend bool operator==(const Action&, const Action&) = default;
};

// The action a line describes; nothing (and `error` set) when it describes none.
std::optional<Action> parseAction(std::string_view line, std::string& error);

struct Options {
    std::string view = "panel-view.txt";  // the view report
    std::string pictures = ".";           // folder of panel-main.png and panel-accounts.png
    std::string pidFile;                  // empty: none
    std::string commands;                 // empty: none; polled every 100 ms for more actions
    int giveUpAfterSeconds = 0;           // 0: wait for the library however long it takes
    int actionSeconds = 30;               // what one action may wait for its condition
    std::vector<Action> actions;
};

// The program's arguments (without the program's name); nothing (and `error` set) when they are
// not understood.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

// The lines of an arguments file, one argument per line; CR before LF and empty lines dropped.
std::vector<std::string> argumentLines(std::string_view content);

}  // namespace zelvo::driver
