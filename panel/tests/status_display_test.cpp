// The main window's link display, worked out for each link state; the operation-limit report;
// the silence item; the main menu's windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/core/link_display.h"
#include "panel/core/main_menu_actions.h"
#include "panel/tests/panel_core_state.h"

using namespace zelvo;
using panel::LinkDisplay;
namespace linkPicture = panel::linkPicture;

namespace {

// Each link display is worked out from the status and the display before it. A status with no
// known bit returns the previous display unchanged, as the 0x1000 row shows.
TEST(LinkDisplay, EachStateFromTheOneBeforeAndAStateWithoutKnownBitsKeepsItAll) {
    struct Case {
        int linkStatus;
        const char* caption;
        int picture;
        bool blinking;
    };
    // each row starts from the display of the row above
    const Case cases[] = {
        {0, "Plugin KIV-AMI", linkPicture::none, false},  // before any state: the program's icon
        {2, "KIV: BŁĄD!", linkPicture::error, true},      // the state at start
        {3, "KIV: łączy", linkPicture::connecting, true}, // connecting wins over disconnected
        {0x214, "KIV: wolna transmisja", linkPicture::slow, false},
        {0x224, "KIV: ONLINE", linkPicture::online, false},
        {0x201, "KIV: łączy", linkPicture::connecting, true},
        {0x104, "KIV: OFFLINE!", linkPicture::error, true},
        {0x404, "KIV: BEZ ZLECEŃ!", linkPicture::error, true},
        {0x504, "KIV: OFFLINE!", linkPicture::error, true},   // off-line named before entry closed
        {0x0, "KIV: OFFLINE!", linkPicture::error, true},     // blinking goes on as well
        {0x80, "KIV: BŁĄD!", linkPicture::error, true},
        {0x204, "KIV: ONLINE", linkPicture::online, false},
        {0x1000, "KIV: ONLINE", linkPicture::online, false},  // no known bit
        {0x8, "KIV: BŁĄD!", linkPicture::error, true},
        {-1, "KIV: łączy", linkPicture::connecting, true},    // "KIV" with a word that is no number
    };
    // Starts default-constructed, and each row's result is fed into the next row, so the table's
    // order matters.
    LinkDisplay display;
    for (const Case& c : cases) {
        display = panel::linkDisplay(c.linkStatus, display);
        // The status is printed in hex on failure, to match the table's bit values.
        EXPECT_EQ(display, (LinkDisplay{c.caption, c.picture, c.blinking})) << std::hex << c.linkStatus;
    }
}

// A blinking display returns 4 on ticks 3 and 6, the multiples of three, and its own picture on
// all other ticks. A steady display returns its own picture on every tick.
TEST(LinkDisplay, ABlinkingDisplayShowsTheBlinkPictureOnEveryThirdTickOnly) {
    const LinkDisplay error = panel::linkDisplay(2, {});
    const LinkDisplay online = panel::linkDisplay(0x224, {});
    std::vector<int> blinking;
    std::vector<int> steady;
    for (int tick = 1; tick <= 7; ++tick) {
        blinking.push_back(panel::linkPictureOnTick(error, tick));
        steady.push_back(panel::linkPictureOnTick(online, tick));
    }
    EXPECT_EQ(blinking, (std::vector<int>{2, 2, 4, 2, 2, 4, 2}));
    EXPECT_EQ(steady, std::vector<int>(7, linkPicture::online));
}

// The remainder is 2000 minus the count, and the five lines are joined by CRLF with none after the
// last. For example, 2100 leaves -100.
TEST(LimitsReport, CountAndRemainderInFiveLinesEndingInCrLf) {
    EXPECT_EQ(panel::limitsReport(0), "Operacje na zleceniach\r\n\r\nWykonano: 0\r\n\r\nPozostało: 2000");
    EXPECT_EQ(panel::limitsReport(2100), "Operacje na zleceniach\r\n\r\nWykonano: 2100\r\n\r\nPozostało: -100");
    // whatever count the library sends
    EXPECT_EQ(panel::limitsReport(-2147483647 - 1),
              "Operacje na zleceniach\r\n\r\nWykonano: -2147483648\r\n\r\nPozostało: 2147485648");
}

// PanelCoreState is constructed first as the base, so the state exists before the menu actions are
// bound to it.
struct Menu : panel::test::PanelCoreState {
    panel::MainMenuActions actions{state};
};

TEST(MainMenu, TheLimitsItemReplacesTheInformationWindowsContentAndShowsIt) {
    Menu m;
    m.state.orderReports = {"[20261214 093000] BUY  KGHM Ilość=10 ID=1"};
    // The information window already holds an order report, so the test can show that showLimits
    // replaces the lines rather than appending to them.
    m.state.information.setLines(m.state.orderReports);
    m.state.orders.setCountActions(2100);
    m.actions.showLimits();
    EXPECT_EQ(m.state.information.lines(),
              (std::vector<std::string>{"Operacje na zleceniach", "", "Wykonano: 2100", "", "Pozostało: -100"}));
    EXPECT_TRUE(m.state.information.visible());
    EXPECT_EQ(m.state.information.raises(), 1u);
    // the order reports themselves stay for "O zleceniach.."
    EXPECT_EQ(m.state.orderReports.size(), 1u);
}

TEST(MainMenu, SilenceDisablesItselfAndStopsTheSoundUntilTheNextAlertEnablesIt) {
    Menu m;
    int told = 0;
    // The listener counts notifications: one for enabling, one for the silence action (which stops
    // the player once) and one for enabling again.
    m.state.sounds.setListener([&] { ++told; });
    m.state.sounds.enableSilence();
    ASSERT_EQ(told, 1);
    m.actions.silence();
    EXPECT_FALSE(m.state.sounds.silenceEnabled());
    EXPECT_EQ(m.player.stops(), 1u);
    EXPECT_EQ(told, 2);
    m.state.sounds.enableSilence();
    EXPECT_TRUE(m.state.sounds.silenceEnabled());
    EXPECT_EQ(told, 3);
}

// The accounts item notifies Shown on every call, even while the window is already visible, and it
// leaves the rows as they are.
TEST(MainMenu, TheAccountsItemShowsTheWindowAsItStandsEveryTime) {
    Menu m;
    m.state.accounts.fillAccounts("12345", "CASH=1.00", "FREE=2.00", "TYPE=2");
    int shown = 0;
    m.state.accounts.setListener([&](panel::AccountsWindowModel::Change change, int) {
        if (change == panel::AccountsWindowModel::Change::Shown) ++shown;
    });
    m.actions.showAccounts();
    m.actions.showAccounts();
    EXPECT_TRUE(m.state.accounts.visible());
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(m.state.accounts.rows().size(), 1u);
}

}  // namespace
