// The command handlers fed with the lines the library writes (its own builders, its framing),
// through the panel's dispatcher, against the state they write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "panel/core/command_dispatcher.h"
#include "panel/tests/panel_core_state.h"
#include "panel/core/log_memo.h"
#include "panel/core/panel_commands.h"
#include "panel/core/panel_settings.h"
#include "panel/core/panel_state.h"
#include "panel/core/sound_player.h"
#include "platform/clock.h"
#include "protocol/command_line.h"
#include "protocol/command_texts.h"
#include "protocol/order_file.h"
#include "protocol/zelvo_order.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
using panel::InstrumentRows;
using panel::RecordingSoundPlayer;
using panel::SoundEvent;
using protocol::zelvoOrder;
namespace cmd = protocol::cmd;
namespace rowFlag = panel::rowFlag;

namespace {

// The trading day stamped on every built order as its order and trade date, written as the order
// file's date, and printed in each ORD report's bracketed stamp, e.g. "[20261214 093005]".
constexpr int kToday = 20261214;

// One call of the warn hook, copied into strings so the record stands after the hook returns; the
// defaulted equality lets a test compare the whole list of warnings at once.
struct Warning {
    std::string caption;
    std::string text;
    friend bool operator==(const Warning&, const Warning&) = default;
};

// The panel's handlers on their own: settings set per case, recorded sounds, boxes and
// selection runs; lines go in framed as the library frames them.
struct Panel : panel::test::PanelCoreState {
    // Declared before commands so that the hook lambdas built by hooks() during commands'
    // initialisation point at members that already exist; members are built in declaration order.
    std::vector<Warning> warnings;
    int selectRuns = 0;
    // Shares the base's memo, settings and state with the tests, which read each handler's effects
    // straight off them and may change settings between lines.
    panel::PanelCommands commands{memo, settings, state, hooks()};
    // Declared before the dispatcher for the same reason warnings comes before commands.
    std::vector<std::string> replies;
    // Each reply the dispatcher writes is recorded as the fixed word "reply", so tests count
    // replies rather than compare their text; a line the handlers only log still yields one.
    panel::CommandDispatcher dispatcher{commands.table(), [this](std::string_view) { replies.push_back("reply"); }};

    // Fills only the warn and followSelection hooks: warn copies caption and text into warnings,
    // followSelection counts runs, so a test can tell how often an ORDER line reselected the top
    // item.
    panel::CommandHooks hooks() {
        panel::CommandHooks h;
        h.warn = [this](std::string_view caption, std::string_view text) {
            warnings.push_back({std::string(caption), std::string(text)});
        };
        h.followSelection = [this] { ++selectRuns; };
        return h;
    }

    // Frames the text exactly as the library does before feeding it; the tests read state right
    // after each send, so each line is handled within this call.
    void send(std::string_view commandText) { dispatcher.feed(protocol::frameCommandLine(commandText)); }

    std::vector<std::string> memoLines() const { return {memo.lines().begin(), memo.lines().end()}; }
    // Item texts in box order, index 0 being the top item; items loaded from the order file keep
    // an empty text until an ORDER line for their order arrives.
    std::vector<std::string> itemTexts() const {
        std::vector<std::string> texts;
        for (const auto& item : state.orderBox.items()) texts.push_back(item.text);
        return texts;
    }
    // The caption must already have a row: find's result is unwrapped with value(), and the row is
    // then fetched by that index.
    const InstrumentRows::Row& row(std::string_view caption) const {
        return state.instruments.at(state.instruments.find(caption).value());
    }
};

// Defaults describe a buy of 10 at price 0, ordId "100", status 1; an empty string or a zero
// validUntil leaves the field unset, so cases name only what they change with designated
// initialisers.
struct OrderFields {
    const char* ordId = "100";
    const char* ordId2 = "";
    int side = 1;
    int quantity = 10;
    double price = 0;
    double stopPrice = 0;
    int validUntil = 0;
    const char* ordType = "";
    int status = 1;
};

// The present mask always carries newOrder, ordId and status; the ticker is always "ABC" and date
// and time are fixed, so item texts differ only by the fields a case sets.
zelvoOrder makeOrder(const OrderFields& f) {
    zelvoOrder o;
    o.present = protocol::orderBit::newOrder | protocol::orderBit::ordId | protocol::orderBit::status;
    // Testing the first character skips setText for an empty string.
    if (*f.ordId) o.setText(protocol::orderBit::ordId, f.ordId);
    if (*f.ordId2) o.setText(protocol::orderBit::ordId2, f.ordId2);
    o.setText(protocol::orderBit::ticker, "ABC");
    o.side = f.side;
    o.quantity = f.quantity;
    o.price = f.price;
    o.stopPrice = f.stopPrice;
    o.validUntil = f.validUntil;
    // Zero means no validity; any nonzero value, negative codes included, also sets its present
    // bit, which lets the item text show its mark, or none for -3.
    if (f.validUntil != 0) o.present |= protocol::orderBit::validUntil;
    if (*f.ordType) o.setText(protocol::orderBit::ordType, f.ordType);
    o.status = f.status;
    o.orderDate = kToday;
    o.orderTime = 93000;
    o.tradeDate = kToday;
    return o;
}

// The ORDER text cut to its word and the first `params` parameters.
std::string cutOrderText(const zelvoOrder& order, std::size_t params) {
    // Walks blank by blank: the first blank ends the command word and each later one ends a
    // parameter, so params + 1 finds land on the blank after parameter number params; e.g. params
    // = 13 keeps "ORDER" and thirteen parameters. Too few blanks returns the full text unchanged.
    const std::string full = protocol::orderCommandText(order);
    std::size_t end = 0;
    for (std::size_t blanks = 0; blanks <= params; ++blanks) {
        end = full.find(' ', end + 1);
        if (end == std::string::npos) return full;
    }
    return full.substr(0, end);
}

// The 7 written here is the day's action count, which a CLR line reads back into countActions; the
// file goes to the work directory under the library's order file name, replacing any earlier one.
void writeOrderFile(const std::vector<zelvoOrder>& orders) {
    std::ofstream(test::workDir() / protocol::kOrderFileName, std::ios::binary)
        << protocol::formatOrderFile(kToday, 7, orders, {});
}

// Per the cases: price 0 shows PKC and -1 shows PCR; validUntil 153000 adds " _C", -1 "_F", -2 "
// _Z", -3 nothing; the last field is stopPrice, blank when 0 unless ordType is "G".
TEST(OrderCommand, ItemTextsShowSideValidityQuantityPriceAndActivation) {
    struct Case {
        OrderFields order;
        const char* text;
    };
    const Case cases[] = {
        {{.side = 1, .quantity = 10, .price = 0}, "ABC BUY  10 PKC "},
        {{.side = 2, .quantity = 5, .price = 120.5, .validUntil = 153000}, "ABC SELL _C  5 120.5 "},
        {{.side = 1, .quantity = 3, .price = -1}, "ABC BUY  3 PCR "},
        {{.side = 1, .quantity = 1, .price = 99.5, .validUntil = -1}, "ABC BUY_F  1 99.5 "},
        {{.side = 2, .quantity = 1, .price = 99.5, .validUntil = -2}, "ABC SELL _Z  1 99.5 "},
        {{.side = 1, .quantity = 1, .price = 99.5, .validUntil = -3}, "ABC BUY  1 99.5 "},
        {{.side = 2, .quantity = 1, .price = 99.5, .validUntil = -3}, "ABC SELL   1 99.5 "},
        // a PEG with limit shows its limit also when it is 0; a plain PEG shows none
        {{.side = 1, .quantity = 4, .price = 0, .stopPrice = 0, .ordType = "G"}, "ABC BUY  4 PEG 0"},
        {{.side = 1, .quantity = 4, .price = 0, .stopPrice = 87.25, .ordType = "G"}, "ABC BUY  4 PEG 87.25"},
        {{.side = 2, .quantity = 4, .price = 0, .ordType = "E"}, "ABC SELL   4 PEG "},
        {{.side = 1, .quantity = 2, .price = 101.5, .stopPrice = 100}, "ABC BUY  2 101.5 100"},
        // "%.10g": ten digits at most, then an exponent
        {{.side = 1, .quantity = 2, .price = 12345678901.0}, "ABC BUY  2 1.23456789e+10 "},
    };
    // A fresh panel per case, so the box holds only that case's item and the single-item
    // comparison holds.
    for (const Case& c : cases) {
        Panel p;
        p.send(protocol::orderCommandText(makeOrder(c.order)));
        EXPECT_EQ(p.itemTexts(), std::vector<std::string>{c.text}) << c.text;
    }
}

// Thirteen parameters are one too few: the memo gets the parameters, the incomplete-order notice,
// a blank line and the parameters again, while orders, box and selection stay untouched and the
// line is still answered once.
TEST(OrderCommand, ThirteenParametersOnlyLogAndChangeNothing) {
    Panel p;
    const std::string line = cutOrderText(makeOrder({}), 13);
    p.send(line);
    // The memo's form of the parameters: the text after "ORDER " with a trailing blank.
    const std::string joined = line.substr(std::string("ORDER ").size()) + " ";
    EXPECT_EQ(p.memoLines(),
              (std::vector<std::string>{joined, "Otrzymano niepełne informacje o zleceniu! :", "", joined}));
    EXPECT_EQ(p.state.orders.count(), 0u);
    EXPECT_TRUE(p.state.orderBox.items().empty());
    EXPECT_EQ(p.selectRuns, 0);
    EXPECT_EQ(p.replies.size(), 1u);
}

// With fourteen parameters the order is kept but the cut-off ordType stays empty, so the item
// shows the stop price 50 as a plain limit after PKC, and only one memo line is written.
TEST(OrderCommand, FourteenParametersLeaveTheOrderTypeEmpty) {
    Panel p;
    p.send(cutOrderText(makeOrder({.stopPrice = 50, .ordType = "G"}), 14));
    ASSERT_EQ(p.state.orders.count(), 1u);
    EXPECT_EQ(p.state.orders.at(0).ordType, "");
    EXPECT_EQ(p.itemTexts(), std::vector<std::string>{"ABC BUY  10 PKC 50"});
    EXPECT_EQ(p.memoLines().size(), 1u);
}

// Orders keep first-arrival order while new items go on top; re-sending ordId "100" rewrites order
// 0 and its item in place, and each of the three lines runs followSelection once.
TEST(OrderCommand, ALaterLineRefillsTheOrderAndItsItemAndTheTopItemIsSelected) {
    Panel p;
    p.send(protocol::orderCommandText(makeOrder({.ordId = "100", .price = 50})));
    p.send(protocol::orderCommandText(makeOrder({.ordId = "200", .side = 2, .price = 60})));
    // the first order again, with a new price; the item of the second stays on top
    p.send(protocol::orderCommandText(makeOrder({.ordId = "100", .price = 55, .status = 4})));
    ASSERT_EQ(p.state.orders.count(), 2u);
    EXPECT_EQ(p.state.orders.at(0).status, 4);
    EXPECT_EQ(p.itemTexts(), (std::vector<std::string>{"ABC SELL   10 60 ", "ABC BUY  10 55 "}));
    // The rewritten item, now second, is still bound to order 0 by its index in the order list.
    EXPECT_EQ(p.state.orderBox.items()[1].order, 0u);
    EXPECT_EQ(p.state.orderBox.selected(), 0);
    EXPECT_EQ(p.selectRuns, 3);
}

// With ordId empty the second line finds the order by ordId2 alone, so the count stays at one and
// the single item takes the new price 51.
TEST(OrderCommand, AnOrderKnownOnlyByItsOrdId2IsUpdatedInPlace) {
    Panel p;
    p.send(protocol::orderCommandText(makeOrder({.ordId = "", .ordId2 = "B7", .price = 50, .status = 1})));
    p.send(protocol::orderCommandText(makeOrder({.ordId = "", .ordId2 = "B7", .price = 51, .status = 2})));
    ASSERT_EQ(p.state.orders.count(), 1u);
    EXPECT_EQ(p.state.orders.at(0).status, 2);
    EXPECT_EQ(p.itemTexts(), std::vector<std::string>{"ABC BUY  10 51 "});
}

// loadOrders builds items with empty texts, the file's first order at the bottom; an ORDER for F1
// then fills only that bottom item, adds no order, and the top item is selected.
TEST(OrderCommand, AnOrderOfTheFileGetsItsTextOnItsOwnItem) {
    writeOrderFile({makeOrder({.ordId = "F1"}), makeOrder({.ordId = "F2"})});
    Panel p;
    p.state.loadOrders();
    ASSERT_EQ(p.itemTexts(), (std::vector<std::string>{"", ""}));
    p.send(protocol::orderCommandText(makeOrder({.ordId = "F1", .price = 70})));
    // F1 is the bottom item; the top item is selected all the same
    EXPECT_EQ(p.itemTexts(), (std::vector<std::string>{"", "ABC BUY  10 70 "}));
    EXPECT_EQ(p.state.orderBox.selected(), 0);
    EXPECT_EQ(p.state.orders.count(), 2u);
}

// The three orders built from lines are dropped: CLR reloads the orders, in file order, and the
// action count from the file written afterwards.
TEST(ClrCommand, RebuildsTheBoxFromTheFileTheLibraryJustWrote) {
    Panel p;
    for (const char* id : {"1", "2", "3"}) p.send(protocol::orderCommandText(makeOrder({.ordId = id})));
    ASSERT_EQ(p.state.orderBox.items().size(), 3u);
    writeOrderFile({makeOrder({.ordId = "2"}), makeOrder({.ordId = "9"})});

    p.send(cmd::clr());
    EXPECT_EQ(p.memoLines().front(), "Wyczyszczono stan zleceń - zmiana dat!");
    ASSERT_EQ(p.state.orders.count(), 2u);
    EXPECT_EQ(p.state.orders.at(0).ordId, "2");
    EXPECT_EQ(p.state.orders.at(1).ordId, "9");
    EXPECT_EQ(p.state.orders.countActions(), 7);
    // empty texts, the file's last order on top, nothing selected
    EXPECT_EQ(p.itemTexts(), (std::vector<std::string>{"", ""}));
    // Items run newest first, so the file's second order ("9", index 1) is on top; unlike an ORDER
    // line, CLR leaves nothing selected.
    EXPECT_EQ(p.state.orderBox.items()[0].order, 1u);
    EXPECT_EQ(p.state.orderBox.items()[1].order, 0u);
    EXPECT_EQ(p.state.orderBox.selected(), -1);

    // a file gone: an empty list and an empty box
    std::filesystem::remove(test::workDir() / protocol::kOrderFileName);
    // A bare command word, not built by a command builder, is handled too; with the file gone, the
    // list and the box both end empty.
    p.send("CLR");
    EXPECT_EQ(p.state.orders.count(), 0u);
    EXPECT_TRUE(p.state.orderBox.items().empty());
}

// NAME twice makes one registered row, one ticker in the manual-order list, and one memo echo per
// line.
TEST(InstrumentCommands, NameRegistersTckListsAndBothShareOneRowWhateverTheCase) {
    Panel p;
    p.send(cmd::name("PKO"));
    p.send(cmd::name("PKO"));
    ASSERT_EQ(p.state.instruments.rows().size(), 1u);
    EXPECT_EQ(p.row("PKO").rowFlags, rowFlag::rowRegistered);
    EXPECT_EQ(p.state.manualOrder.tickers(), std::vector<std::string>{"PKO"});
    EXPECT_EQ(p.memoLines(), (std::vector<std::string>{"PKO", "PKO"}));

    // a position in an instrument never announced: a row without the registered flag
    p.send(cmd::tckStart());
    // A nonzero second TCK number is shown in parentheses after the quantity; a zero one leaves
    // just "50 " with its trailing blank.
    p.send(cmd::tck("KGHM", 100, 20));
    p.send(cmd::tck("ALR", 50, 0));
    EXPECT_EQ(p.row("KGHM").quantity, "100 (20)");
    EXPECT_EQ(p.row("KGHM").rowFlags, 0u);
    EXPECT_EQ(p.row("ALR").quantity, "50 ");
    // The manual-order tickers come out in alphabetical order, not arrival order, once TCK has
    // added ALR and KGHM.
    EXPECT_EQ(p.state.manualOrder.tickers(), (std::vector<std::string>{"ALR", "KGHM", "PKO"}));

    // NAME in other letters registers that same row
    p.send(cmd::name("kghm"));
    // NAME in lower case finds the KGHM row, sets its registered flag and keeps its caption in
    // upper case; no row or ticker is added.
    ASSERT_EQ(p.state.instruments.rows().size(), 3u);
    EXPECT_EQ(p.row("KGHM").rowFlags, rowFlag::rowRegistered);
    EXPECT_EQ(p.row("KGHM").caption, "KGHM");
    EXPECT_EQ(p.state.manualOrder.tickers().size(), 3u);
    std::vector<std::string> captions;
    for (const auto& row : p.state.instruments.rows()) captions.push_back(row.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"ALR", "KGHM", "PKO"}));

    // a bare TCK empties every quantity and nothing more
    p.send(cmd::tckStart());
    // The bare TCK clears quantities but keeps rows and flags.
    for (const auto& row : p.state.instruments.rows()) EXPECT_EQ(row.quantity, "") << row.caption;
    EXPECT_EQ(p.state.instruments.rows().size(), 3u);

    // nothing to register: nothing happens
    p.send("NAME");
    // Three memo lines: the two PKO echoes and the kghm one; neither the TCK lines nor the bare
    // NAME wrote any.
    EXPECT_EQ(p.memoLines().size(), 3u);
}

// With maxOrderReports 2 the list keeps three reports, newest first; each reads "[date time] text"
// with the time padded to six digits.
TEST(OrdCommand, KeepsMaxOrdsPlusOneReportsAndShowsThemAsAutoInfoSays) {
    Panel p;
    p.settings.maxOrderReports = 2;
    p.settings.showInfoOnReport = false;
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        p.send(cmd::ord(kToday, 93000 + i, "BUY  ABC Ilość=" + n + " ID=" + n));
    }
    ASSERT_EQ(p.state.orderReports.size(), 3u);
    EXPECT_EQ(p.state.orderReports[0], "[20261214 093005] BUY  ABC Ilość=5 ID=5");
    EXPECT_EQ(p.state.orderReports[2], "[20261214 093003] BUY  ABC Ilość=3 ID=3");
    // AutoInfo off and the window hidden: nothing shown
    EXPECT_FALSE(p.state.information.visible());
    // AutoInfo off and the information window hidden: the window gets no lines and is not shown.
    EXPECT_TRUE(p.state.information.lines().empty());

    // AutoInfo off and the window shown: its lines follow, nothing is raised
    p.state.information.show();
    p.send(cmd::ord(kToday, 93006, "CANCEL ID=6"));
    // With the window already shown it takes the newest report without being raised.
    EXPECT_EQ(p.state.information.lines().front(), "[20261214 093006] CANCEL ID=6");
    EXPECT_EQ(p.state.information.raises(), 0u);

    // AutoInfo on: shown, lines replaced, raised on every report
    p.state.information.hide();
    p.settings.showInfoOnReport = true;
    p.send(cmd::ord(kToday, 93007, "CANCEL ID=7"));
    p.send(cmd::ord(kToday, 93008, "CANCEL ID=8"));
    EXPECT_TRUE(p.state.information.visible());
    // With AutoInfo on the window is shown, its lines replaced by the whole report list, and it is
    // raised once per report line.
    EXPECT_EQ(p.state.information.lines(),
              std::vector<std::string>(p.state.orderReports.begin(), p.state.orderReports.end()));
    EXPECT_EQ(p.state.information.raises(), 2u);

    // A bare ORD adds no report.
    p.send("ORD");
    EXPECT_EQ(p.state.orderReports.front(), "[20261214 093008] CANCEL ID=8");
}

TEST(AccCommand, NeedsFourParametersAndFillsTheAccountsWindowAndTheManualOrderWindow) {
    using Row = panel::AccountsWindowModel::Row;
    Panel p;
    // Three parameters are too few, so neither window gets an account.
    p.send("ACC 12345 CASH=1000.00 FREE=250.50");
    EXPECT_TRUE(p.state.accounts.rows().empty());
    EXPECT_TRUE(p.state.manualOrder.accounts().empty());

    p.send(cmd::acc("12345", 1000, 250.5, 2));
    p.send(cmd::acc("12345", 900, 150, 2));
    p.send(cmd::acc("00-22", 0, 0, 4));
    // Type 2 shows as "Akcje" and 4 as "Derywaty"; amounts carry two decimals, and the second
    // 12345 line replaces that row's amounts instead of adding a row.
    EXPECT_EQ(p.state.accounts.rows(), (std::vector<Row>{{"00-22", "Derywaty", "0.00", "0.00"},
                                                           {"12345", "Akcje", "900.00", "150.00"}}));
    // The manual-order account list keeps first-arrival order and holds no duplicates.
    EXPECT_EQ(p.state.manualOrder.accounts(), (std::vector<std::string>{"12345", "00-22"}));
}

// The failure plays the OrderError sound with that entry's loop flag and enables the silence item.
TEST(OrdmCommand, OnlyAnExactErrorFailsTheManualOrder) {
    Panel p;
    p.settings.sound(SoundEvent::OrderError) = {"/sounds/blad.wav", true};
    p.send(cmd::ordmError());
    EXPECT_EQ(p.state.manualOrder.statusText(), "Nie powiodło się złożenie zlecenia");
    EXPECT_EQ(p.state.manualOrder.statusColour(), 0xFF0000u);
    EXPECT_EQ(p.player.played(), (std::vector<RecordingSoundPlayer::Played>{{"/sounds/blad.wav", true}}));
    EXPECT_TRUE(p.state.sounds.silenceEnabled());

    // Only the exact error answer built by ordmError fails; a lower-case "error" or an order id is
    // taken as accepted, in green.
    for (const char* answer : {"error", "ID-4711"}) {
        Panel q;
        // Copies the sound table so that an accepted answer here had a file it could have played.
        q.settings = p.settings;
        q.send(cmd::ordm(answer));
        EXPECT_EQ(q.state.manualOrder.statusText(), "Zlecenie przyjęte") << answer;
        EXPECT_EQ(q.state.manualOrder.statusColour(), 0x008000u) << answer;
        EXPECT_TRUE(q.player.played().empty()) << answer;
        EXPECT_FALSE(q.state.sounds.silenceEnabled()) << answer;
    }

    // no file for the failed order: no sound and the silence item stays off
    Panel r;
    // No OrderError file: the status still turns red, but nothing plays and the silence item stays
    // off.
    r.send(cmd::ordmError());
    EXPECT_EQ(r.state.manualOrder.statusColour(), 0xFF0000u);
    EXPECT_TRUE(r.player.played().empty());
    EXPECT_FALSE(r.state.sounds.silenceEnabled());
}

TEST(ActionsCommand, TheDailyLimitSoundsOnEveryLineAndWarnsOnce) {
    Panel p;
    p.settings.sound(SoundEvent::OrderError) = {"/sounds/limit.mp3", false};
    // Below 2000 actions the line only stores the count.
    p.send(cmd::actions(1999));
    EXPECT_EQ(p.state.orders.countActions(), 1999);
    EXPECT_TRUE(p.player.played().empty());
    EXPECT_TRUE(p.memoLines().empty());
    EXPECT_FALSE(p.state.sounds.silenceEnabled());

    // At 2000: the OrderError sound, a memo notice plus blank line, one warning, and limitWarned
    // set.
    p.send(cmd::actions(2000));
    EXPECT_EQ(p.player.played().size(), 1u);
    EXPECT_TRUE(p.state.sounds.silenceEnabled());
    EXPECT_EQ(p.memoLines(), (std::vector<std::string>{"Osiągnięto limit operacji w dniu dzisiejszym!", ""}));
    EXPECT_EQ(p.warnings, (std::vector<Warning>{{"Vexalo", "Osiągnięto limit operacji w dniu dzisiejszym!"}}));
    EXPECT_TRUE(p.state.limitWarned);

    // Past the limit each line sounds again, but limitWarned keeps the memo notice and the warning
    // from repeating.
    p.send(cmd::actions(2001));
    EXPECT_EQ(p.state.orders.countActions(), 2001);
    EXPECT_EQ(p.player.played(), (std::vector<RecordingSoundPlayer::Played>(2, {"/sounds/limit.mp3", false})));
    EXPECT_EQ(p.memoLines().size(), 2u);
    EXPECT_EQ(p.warnings.size(), 1u);

    // A count that does not parse sets the action count to 0.
    p.send("ACTIONS abc");
    EXPECT_EQ(p.state.orders.countActions(), 0);

    // without a file for the failed order the warning still comes, silently
    Panel q;
    // Without an OrderError file the warning still comes, but nothing plays and the silence item
    // stays off.
    q.send(cmd::actions(2500));
    EXPECT_TRUE(q.player.played().empty());
    EXPECT_FALSE(q.state.sounds.silenceEnabled());
    EXPECT_EQ(q.warnings.size(), 1u);
}

// Per the cases: a value that does not parse becomes -1; only 0x224 (548) raises no alert, leaving
// it hidden; the alert window is visible only when showAlertWindow is set.
TEST(KivCommand, ErrorStatesSoundAndSetTheAlertOthersCloseIt) {
    struct Case {
        const char* value;
        bool winKIV;
        int status;
        bool alert;       // sound, silence item, alert text
        const char* text;
        bool visible;
    };
    const Case cases[] = {
        {"2", true, 2, true, "Brak połączenia z KIV!", true},
        {"2", false, 2, true, "Brak połączenia z KIV!", false},
        {"260", true, 0x104, true, "KIV OFF-LINE!", true},
        {"1028", false, 0x404, true, "KIV bez zleceń!", false},
        {"1028", true, 0x404, true, "KIV bez zleceń!", true},
        {"548", true, 0x224, false, "", false},
        {"abc", true, -1, true, "KIV OFF-LINE!", true},
        // connected while logging in carries the disconnected bit: the alert sounds (kept so)
        {"3", true, 3, true, "Brak połączenia z KIV!", true},
    };
    // A fresh panel per case, with the KivError file set to loop, so played() and the silence item
    // reflect that line alone.
    for (const Case& c : cases) {
        Panel p;
        p.settings.showAlertWindow = c.winKIV;
        p.settings.sound(SoundEvent::KivError) = {"/sounds/kiv.wav", true};
        p.send(std::string("KIV ") + c.value);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(p.state.linkStatus, c.status);
        EXPECT_EQ(p.player.played().size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(p.player.played()[0], (RecordingSoundPlayer::Played{"/sounds/kiv.wav", true}));
        }
        EXPECT_EQ(p.state.sounds.silenceEnabled(), c.alert);
        EXPECT_EQ(p.state.alert.text(), c.text);
        EXPECT_EQ(p.state.alert.visible(), c.visible);
    }
}

TEST(KivCommand, EveryErrorLineAlertsAgainAndAGoodStateClosesTheAlert) {
    Panel p;
    p.settings.showAlertWindow = true;
    p.send(cmd::kiv(2));
    // Hiding the alert as the user's OK would; the next error line must show it again.
    p.state.alert.hide();  // the user's OK
    p.send(cmd::kiv(2));
    EXPECT_TRUE(p.state.alert.visible());
    EXPECT_TRUE(p.player.played().empty());  // no file: no sound, the silence item all the same
    EXPECT_TRUE(p.state.sounds.silenceEnabled());
    // 0x224 hides the alert but keeps its last text.
    p.send(cmd::kiv(0x224));
    EXPECT_FALSE(p.state.alert.visible());
    EXPECT_EQ(p.state.alert.text(), "Brak połączenia z KIV!");
    // A bare KIV leaves the link status at its last value.
    p.send("KIV");
    EXPECT_EQ(p.state.linkStatus, 0x224);
}

// The cases show 1, 2, 128, 8, 16, 64 and 11 each picking one table entry, and every other code, a
// non-number included, the seventh entry ("no.mp3").
TEST(SndCommand, EachCodePlaysItsRowOfTheSoundTable) {
    panel::PanelSettings settings;
    const char* files[] = {"new.wav", "exec.wav", "mod.wav", "an.wav", "rej.wav",
                           "arch.wav", "no.mp3", "err.wav", "kiv.wav", "plugin.wav"};
    // i % 2 == 0 gives loop to entries 0, 2, 4, 6 and 8, which is why code 11 ("kiv.wav", index 8)
    // and the "no.mp3" fallback both loop.
    for (std::size_t i = 0; i < panel::kSoundEvents; ++i) settings.sounds[i] = {files[i], i % 2 == 0};
    struct Case {
        const char* code;
        const char* file;
        bool loop;
    };
    const Case cases[] = {
        {"1", "new.wav", true},   {"2", "exec.wav", false}, {"8", "an.wav", false},  {"11", "kiv.wav", true},
        {"16", "rej.wav", true},  {"64", "arch.wav", false}, {"128", "mod.wav", true}, {"4", "no.mp3", true},
        {"32", "no.mp3", true},   {"-14", "no.mp3", true},  {"1024", "no.mp3", true}, {"x", "no.mp3", true},
    };
    for (const Case& c : cases) {
        Panel p;
        p.settings = settings;
        p.send(std::string("SND ") + c.code);
        EXPECT_EQ(p.player.played(), (std::vector<RecordingSoundPlayer::Played>{{c.file, c.loop}})) << c.code;
        EXPECT_TRUE(p.state.sounds.silenceEnabled()) << c.code;
    }

    Panel p;
    // With no file set for code 2 nothing plays, yet the silence item is enabled; only the bare
    // SND leaves it off.
    p.send(cmd::snd(2));
    EXPECT_TRUE(p.player.played().empty());
    EXPECT_TRUE(p.state.sounds.silenceEnabled());

    Panel q;
    q.send("SND");
    EXPECT_FALSE(q.state.sounds.silenceEnabled());
}

TEST(TradingCommand, OnlyInModeThreeTheFormulasSwitchARow) {
    Panel p;
    p.send(cmd::name("KGHM"));
    // In trading mode 1 the line changes nothing.
    p.state.instruments.tradingMode = 1;
    p.send(cmd::trading("KGHM", 1));
    EXPECT_FALSE(p.row("KGHM").tick);
    EXPECT_EQ(p.row("KGHM").rowFlags, rowFlag::rowRegistered);

    p.state.instruments.tradingMode = 3;
    p.state.instruments.dontCheck = 1;
    // In mode 3 a nonzero value, -1 included, sets the tick and rowSelected; the lower-case ticker
    // finds the row, dontSend is reset to 0 and dontCheck is left alone.
    p.send(cmd::trading("kghm", 1));
    EXPECT_TRUE(p.row("KGHM").tick);
    EXPECT_EQ(p.row("KGHM").rowFlags, rowFlag::rowRegistered | rowFlag::rowSelected);
    EXPECT_EQ(p.state.instruments.dontSend, 0);
    EXPECT_EQ(p.state.instruments.dontCheck, 1);

    // Value 0 clears the tick and rowSelected but keeps rowRegistered.
    p.send(cmd::trading("KGHM", 0));
    EXPECT_FALSE(p.row("KGHM").tick);
    EXPECT_EQ(p.row("KGHM").rowFlags, rowFlag::rowRegistered);

    p.send(cmd::trading("KGHM", -1));
    EXPECT_TRUE(p.row("KGHM").tick);
    EXPECT_TRUE(p.row("KGHM").has(rowFlag::rowSelected));

    // one parameter, or an instrument without a row: nothing
    p.send("TRADING KGHM");
    // An instrument without a row is ignored and gets none.
    p.send(cmd::trading("PKO", 0));
    EXPECT_TRUE(p.row("KGHM").tick);
    EXPECT_EQ(p.state.instruments.rows().size(), 1u);
}

// Going by the three values, the low protection flag is cleared only when both the 4 and the 16
// bit are set: 31 has both, 27 lacks 4 and 15 lacks 16.
TEST(SecurityCommand, TimeAndDateChecksBothOnClearTheLowProtectionFlag) {
    Panel p;
    p.send(cmd::name("KGHM"));
    p.send(cmd::security("KGHM", 27));
    EXPECT_TRUE(p.row("KGHM").has(rowFlag::rowLowProtection));
    p.send(cmd::security("KGHM", 31));
    EXPECT_FALSE(p.row("KGHM").has(rowFlag::rowLowProtection));
    p.send(cmd::security("kghm", 15));
    EXPECT_TRUE(p.row("KGHM").has(rowFlag::rowLowProtection));
    EXPECT_TRUE(p.row("KGHM").has(rowFlag::rowRegistered));

    // An unknown instrument adds no row.
    p.send(cmd::security("PKO", 0));
    EXPECT_EQ(p.state.instruments.rows().size(), 1u);

    // A single parameter logs the SECURITY data error to the memo and leaves the flag as it was.
    p.send("SECURITY KGHM");
    EXPECT_EQ(p.memoLines().front(), "Niepoprawne dane komendy SECURITY");
    EXPECT_TRUE(p.row("KGHM").has(rowFlag::rowLowProtection));
}

}  // namespace
