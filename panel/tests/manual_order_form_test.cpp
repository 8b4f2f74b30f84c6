// The manual order window's logic under a Polish locale: the checks of the limit and the
// activation, the enabled states of the option boxes, and the CM_ORD of "KUP" and "SPRZEDAJ".
#include <gtest/gtest.h>

#include <QLocale>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panel/core/manual_order_form.h"
#include "panel/core/manual_order_model.h"
#include "panel/core/user_numbers.h"
#include "protocol/panel_message.h"

using namespace zelvo;
using panel::EditState;
using panel::ManualOrderForm;
using panel::OrderOption;
using Side = ManualOrderForm::Side;

namespace {

// The window's entries as the user makes them, and what goes out.
struct Entries {
    // Holds the status line, which both a send and an entry change clear.
    panel::ManualOrderModel model;
    // Every message the form sends, in order.
    std::vector<std::string> sent;
    // Counts the form's warnings that an account must be given.
    int accountWarnings = 0;
    // The form sends and warns through callbacks that capture this. An Entries must therefore not
    // be copied or moved, and the loops below build each one in place.
    ManualOrderForm form{model, panel::readUserNumber, [this](std::string_view m) { sent.emplace_back(m); },
                         [this] { ++accountWarnings; }};

    // An instrument and a quantity, as most cases start.
    void enter(std::string_view ticker = "KGHM", int count = 10) {
        form.setTicker(std::string(ticker));
        form.setQuantity(count);
    }
    // Checks or unchecks one option box, as a click on it would.
    void tick(OrderOption option, bool on = true) { form.setOption(option, on); }

    // The message "KUP" or "SPRZEDAJ" sends now, if any.
    std::optional<std::string> press(Side side = Side::Buy) {
        // Clearing first makes the result this press's message only. A refused press gives
        // nullopt, and a press may send at most one message.
        sent.clear();
        form.placeOrder(side);
        if (sent.empty()) return std::nullopt;
        EXPECT_EQ(sent.size(), 1u);
        return sent.back();
    }
};

// Sets the Polish locale for each test so comma decimals are read, and restores C afterwards so
// other tests read dots again.
class ManualOrder : public ::testing::Test, public Entries {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// Builds the expected CM_ORD with its attributes in this fixed order. The defaults match enter(),
// with WDC 0 and an empty ACC. DIR is 1 for KUP and 2 for SPRZEDAJ, so order("2", "12.5", "0") is
// the sell of 10 KGHM at 12.5.
std::string order(const char* dir, const char* lim, const char* akt, const char* wdc = "0", const char* acc = "",
                  const char* ticker = "KGHM", const char* count = "10") {
    return std::string("<CM_ORD PAPIER=\"") + ticker + "\" DIR=\"" + dir + "\" CNT=\"" + count + "\" LIM=\"" + lim +
           "\" AKT=\"" + akt + "\" WDC=\"" + wdc + "\" ACC=\"" + acc + "\"/>";
}

TEST_F(ManualOrder, TheStartStateSendsNothingUntilAnInstrumentAndALimitAreThere) {
    // In the start state there is no ticker and no limit, the limit is enabled, the activation is
    // disabled and silver, the account shows the placeholder and the quantity is 1.
    EXPECT_FALSE(form.buttonsEnabled());
    EXPECT_TRUE(form.limitEnabled());
    EXPECT_FALSE(form.activationEnabled());
    EXPECT_EQ(form.activationState(), EditState::Silver);
    EXPECT_EQ(form.accountText(), "Domyślny");
    EXPECT_FALSE(form.accountEnabled());
    EXPECT_EQ(form.count(), 1);

    enter();
    EXPECT_FALSE(form.buttonsEnabled());  // no limit yet
    EXPECT_FALSE(press());
    // "12,5" is read in the Polish locale and goes out as "12.5".
    form.setLimitText("12,5");
    EXPECT_EQ(form.limitState(), EditState::Normal);
    EXPECT_TRUE(form.buttonsEnabled());
    EXPECT_EQ(press(), order("1", "12.5", "0"));
    // the entries stay: the same order can go again, as a sell too
    EXPECT_EQ(press(Side::Sell), order("2", "12.5", "0"));
    // Clearing the ticker turns the buttons off again.
    form.setTicker("");
    EXPECT_FALSE(form.buttonsEnabled());
}

TEST_F(ManualOrder, LimitTextsAreReadInTheUsersLocaleWithoutGroupSeparators) {
    enter();
    struct Case {
        const char* text;
        std::optional<const char*> lim;  // nothing: red, buttons off
    };
    // Accepted are a comma decimal, an integer, padded text and an exponent; "1e3" goes out as
    // "1000", so the limit is sent as a number and not as the typed text. Refused are a dot
    // decimal, any group separator, zero, negatives, non-numbers, empty text, inf, nan and 1e39.
    const Case cases[] = {
        {"12,5", "12.5"}, {"100", "100"},  {" 7,25 ", "7.25"}, {"1e3", "1000"},
        {"12.5", {}},     {"12 345,5", {}}, {"12\u00a0345,5", {}}, {"0", {}}, {"-3", {}},
        {"abc", {}},      {"", {}},          {"inf", {}},         {"nan", {}}, {"1e39", {}},
    };
    for (const Case& c : cases) {
        form.setLimitText(c.text);
        EXPECT_EQ(form.limitState(), c.lim ? EditState::Normal : EditState::Red) << c.text;
        EXPECT_EQ(form.buttonsEnabled(), c.lim.has_value()) << c.text;
        // Only accepted limits are pressed, because a red limit already keeps the buttons off.
        if (c.lim) {
            EXPECT_EQ(press(), order("1", *c.lim, "0")) << c.text;
        }
    }
}

TEST_F(ManualOrder, OptionBoxesEnableTheControlsByTheirChecks) {
    // the controls in this order: edLimit edLimakt cbPCR cbPKC cbPEG cbFIX cbWDC cbLimakt tmWDC cbClose
    struct Case {
        std::vector<OrderOption> ticked;
        std::vector<bool> enabled;
    };
    using enum OrderOption;
    // Each row ticks its boxes on a fresh window. PCR alone turns off the limit, the activation
    // edit and the PKC, PEG and Lim. Akt. boxes, leaving FIX, WDC, the picker and Close on. With
    // Activation and Close both checked, the activation edit is off although its box is checked,
    // and only the limit, PCR and PKC stay on.
    const Case cases[] = {
        {{}, {true, false, true, true, true, true, true, true, true, true}},
        {{PCR}, {false, false, true, false, false, true, true, false, true, true}},
        {{PKC}, {false, false, false, true, false, true, true, true, true, true}},
        {{PEG}, {true, false, false, false, true, false, true, false, true, false}},
        {{FIX}, {true, false, true, true, false, true, false, false, false, false}},
        {{WDC}, {true, false, true, true, true, false, true, true, true, false}},
        {{Activation}, {true, true, true, true, false, false, true, true, true, false}},
        {{Activation, Close}, {true, false, true, true, false, false, false, false, false, false}},
        {{PKC, Activation, WDC}, {false, true, false, true, false, false, true, true, true, false}},
    };
    for (const Case& c : cases) {
        // A fresh Entries for each case, so no tick carries over.
        Entries window;
        const ManualOrderForm& f = window.form;
        for (OrderOption o : c.ticked) window.tick(o);
        // Built in the order that the comment above the table gives for the controls.
        const std::vector<bool> enabled = {f.limitEnabled(),         f.activationEnabled(),
                                           f.optionEnabled(PCR),       f.optionEnabled(PKC),
                                           f.optionEnabled(PEG),       f.optionEnabled(FIX),
                                           f.optionEnabled(WDC),       f.optionEnabled(Activation),
                                           f.validUntilEnabled(),           f.optionEnabled(Close)};
        EXPECT_EQ(enabled, c.enabled) << "case with " << c.ticked.size() << " boxes, first "
                                      << (c.ticked.empty() ? -1 : static_cast<int>(c.ticked[0]));
        // a disabled edit is silver
        EXPECT_EQ(f.limitState() == EditState::Silver, !f.limitEnabled());
        EXPECT_EQ(f.activationState() == EditState::Silver, !f.activationEnabled());
        // every box keeps its check
        for (OrderOption o : c.ticked) EXPECT_TRUE(f.checked(o));
    }
}

// A valid activation of 100 is entered first. This shows that PCR drops the activation, rather
// than an empty activation blocking the send.
TEST_F(ManualOrder, PcrSilversTheLimitAndUncheckingItJudgesTheLimitAgain) {
    enter();
    tick(OrderOption::Activation);
    form.setActivationText("100");
    tick(OrderOption::PCR);
    EXPECT_FALSE(form.limitEnabled());
    EXPECT_EQ(form.limitState(), EditState::Silver);
    EXPECT_FALSE(form.optionEnabled(OrderOption::PKC));
    EXPECT_FALSE(form.optionEnabled(OrderOption::PEG));
    EXPECT_FALSE(form.optionEnabled(OrderOption::Activation));
    EXPECT_TRUE(form.checked(OrderOption::Activation));
    EXPECT_TRUE(form.buttonsEnabled());
    // Lim. Akt. is off while PCR is on: its activation does not go
    EXPECT_EQ(press(), order("1", "-1", "0"));

    tick(OrderOption::PCR, false);
    EXPECT_TRUE(form.limitEnabled());
    EXPECT_TRUE(form.optionEnabled(OrderOption::PKC));
    EXPECT_TRUE(form.optionEnabled(OrderOption::Activation));
    EXPECT_EQ(form.limitState(), EditState::Red);  // empty, judged again
    EXPECT_FALSE(form.buttonsEnabled());
}

// Unlike the test above, the checked Lim. Akt. box has no activation text here. That keeps the
// buttons off even after PCR disables the edit and turns it silver.
TEST_F(ManualOrder, LimAktCheckedWithoutActivationKeepsTheButtonsOffEvenWhileDisabled) {
    enter();
    tick(OrderOption::Activation);
    tick(OrderOption::PCR);
    EXPECT_FALSE(form.optionEnabled(OrderOption::Activation));
    EXPECT_EQ(form.activationState(), EditState::Silver);
    EXPECT_FALSE(form.buttonsEnabled());
}

TEST_F(ManualOrder, MessagesOfTheEdgeCases) {
    using enum OrderOption;
    struct Case {
        const char* name;
        std::function<void(Entries&)> set;
        Side side;
        std::optional<std::string> message;  // nothing: nothing sent
    };
    // PKC sends LIM 0 and PCR sends LIM -1. PEG sends LIM -2 with its limit text in AKT, empty
    // when no limit is typed, and refuses a non-number or a negative. With an activation, a buy
    // with a limit under it is refused and one over it is sent; a sell is the other way round. PKC
    // is not checked against the activation.
    const Case cases[] = {
        {"PKC with no limit", [](Entries& t) { t.tick(PKC); }, Side::Buy, order("1", "0", "0")},
        {"PCR", [](Entries& t) { t.tick(PCR); }, Side::Sell, order("2", "-1", "0")},
        {"PEG with its limit",
         [](Entries& t) {
             t.tick(PEG);
             t.form.setLimitText("15,2");
         },
         Side::Buy, order("1", "-2", "15.2")},
        {"PEG without a limit", [](Entries& t) { t.tick(PEG); }, Side::Buy, order("1", "-2", "")},
        {"PEG with a text", [](Entries& t) {
             t.tick(PEG);
             t.form.setLimitText("abc");
         },
         Side::Buy, std::nullopt},
        {"PEG below zero",
         [](Entries& t) {
             t.tick(PEG);
             t.form.setLimitText("-5");
         },
         Side::Buy, std::nullopt},
        {"buy under the activation",
         [](Entries& t) {
             t.tick(Activation);
             t.form.setActivationText("100");
             t.form.setLimitText("99");
         },
         Side::Buy, std::nullopt},
        {"buy over the activation",
         [](Entries& t) {
             t.tick(Activation);
             t.form.setActivationText("100");
             t.form.setLimitText("101");
         },
         Side::Buy, order("1", "101", "100")},
        {"sell over the activation",
         [](Entries& t) {
             t.tick(Activation);
             t.form.setActivationText("100");
             t.form.setLimitText("101");
         },
         Side::Sell, std::nullopt},
        {"sell under the activation",
         [](Entries& t) {
             t.tick(Activation);
             t.form.setActivationText("100,5");
             t.form.setLimitText("99");
         },
         Side::Sell, order("2", "99", "100.5")},
        {"PKC passes any activation",
         [](Entries& t) {
             t.tick(Activation);
             t.tick(PKC);
             t.form.setActivationText("100");
         },
         Side::Sell, order("2", "0", "100")},
        {"to the fixing",
         [](Entries& t) {
             // FIX sends WDC -1 and Close sends WDC -2.
             t.tick(FIX);
             t.form.setLimitText("12,5");
         },
         Side::Buy, order("1", "12.5", "0", "-1")},
        {"to the close",
         [](Entries& t) {
             t.tick(Close);
             t.form.setLimitText("12,5");
         },
         Side::Buy, order("1", "12.5", "0", "-2")},
        {"valid to 08:45",
         [](Entries& t) {
             // With the picker untouched, WDC sends 84500. After setValidUntil(14, 5, 0) it sends
             // 140500, with hours, minutes and seconds run together.
             t.tick(WDC);
             t.form.setLimitText("12,5");
         },
         Side::Buy, order("1", "12.5", "0", "84500")},
        {"valid to 14:05",
         [](Entries& t) {
             t.tick(WDC);
             t.form.setValidUntil(14, 5, 0);
             t.form.setLimitText("12,5");
         },
         Side::Buy, order("1", "12.5", "0", "140500")},
        {"the picker's time counts only with its box",
         [](Entries& t) {
             // Without the WDC box the picker's time is ignored, and WDC is 0.
             t.form.setValidUntil(14, 5, 0);
             t.form.setLimitText("12,5");
         },
         Side::Buy, order("1", "12.5", "0", "0")},
        {"a chosen account",
         [](Entries& t) {
             // Unchecking the default account sends the typed account in ACC. Checking the box
             // again sends an empty ACC despite the text.
             t.form.setDefaultAccount(false);
             t.form.setAccountText("00-22-123456");
             t.form.setLimitText("12,5");
         },
         Side::Buy, order("1", "12.5", "0", "0", "00-22-123456")},
        {"the account box checked again",
         [](Entries& t) {
             t.form.setDefaultAccount(false);
             t.form.setAccountText("00-22-123456");
             t.form.setDefaultAccount(true);
             t.form.setLimitText("12,5");
         },
         Side::Buy, order("1", "12.5", "0")},
    };
    // Every case starts from a fresh window with the default ticker and quantity, then applies its
    // own entries.
    for (const Case& c : cases) {
        Entries window;
        window.enter();
        c.set(window);
        EXPECT_EQ(window.press(c.side), c.message) << c.name;
    }
}

// A limit of 99 under an activation of 100 is judged only on press, so the buttons stay on until
// then. The refusal turns the limit red and the buttons off until a new limit is typed.
TEST_F(ManualOrder, ARefusedActivationTurnsTheLimitRedUntilTheLimitChanges) {
    enter();
    tick(OrderOption::Activation);
    EXPECT_EQ(form.activationState(), EditState::Red);  // checked with no activation
    EXPECT_FALSE(form.buttonsEnabled());
    form.setActivationText("100");
    form.setLimitText("99");
    EXPECT_TRUE(form.buttonsEnabled());
    EXPECT_FALSE(press());
    EXPECT_EQ(form.limitState(), EditState::Red);
    EXPECT_FALSE(form.buttonsEnabled());
    form.setLimitText("101");
    EXPECT_EQ(press(), order("1", "101", "100"));
}

// With the default account unchecked but the placeholder text unchanged, the press sends nothing
// and warns exactly once.
TEST_F(ManualOrder, ThePlaceholderAccountAsksForAnAccountAndSendsNothing) {
    enter();
    form.setLimitText("12,5");
    form.setDefaultAccount(false);
    EXPECT_TRUE(form.accountEnabled());
    EXPECT_EQ(form.accountText(), "Domyślny");
    EXPECT_FALSE(press());
    EXPECT_EQ(accountWarnings, 1);
}

// Both a send and a later quantity change clear the status text set on the model.
TEST_F(ManualOrder, SendingClearsTheStatusLineAndAnEntryChangeToo) {
    enter();
    form.setLimitText("12,5");
    model.setStatus("Zlecenie przyjęte", panel::kGreen);
    EXPECT_TRUE(press());
    EXPECT_EQ(model.statusText(), "");
    model.setStatus("Zlecenie przyjęte", panel::kGreen);
    form.setQuantity(11);
    EXPECT_EQ(model.statusText(), "");
}

// The quote and the ampersand in the ticker go out as &quot; and &amp;. parse gives the ticker
// back whole, with CNT 3 and LIM 1.5.
TEST_F(ManualOrder, ATickerWithAQuoteGoesOutEscapedAndReadsBackWhole) {
    enter("AB\"C&D", 3);
    form.setLimitText("1,5");
    const std::optional<std::string> text = press();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, order("1", "1.5", "0", "0", "", "AB&quot;C&amp;D", "3"));
    const auto read = protocol::PanelMessage::parse(*text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text("PAPIER"), "AB\"C&D");
    EXPECT_EQ(read->intValue("CNT"), 3);
    EXPECT_EQ(read->doubleValue("LIM"), 1.5);
}

}  // namespace
