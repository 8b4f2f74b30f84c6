// The order box, its pop-up and the details window, and the manual order window, as the user
// works them: real widgets clicked with QTest, the library's side a peer over loopback.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "common/control_state_store.h"
#include "common/message_boxes.h"
#include "panel/core/panel_colours.h"
#include "panel/core/panel_settings.h"
#include "panel/core/sound_player.h"
#include "panel/tests/library_peer.h"
#include "panel/tests/panel_modules.h"
#include "panel/tests/widget_waits.h"
#include "panel/ui/order_combo.h"
#include "panel/ui/order_icons.h"
#include "panel/ui/manual_order_window.h"
#include "panel/ui/order_details_window.h"
#include "panel/ui/main_window.h"
#include "platform/clock.h"
#include "protocol/command_texts.h"
#include "protocol/zelvo_order.h"

using namespace zelvo;
using panel::MainWindow;
using panel::test::LibraryPeer;
using panel::test::child;
using panel::test::pump;
using panel::test::waitFor;

namespace {

// Builds an order as the library reports one. The present bits mark which fields were given, and a
// status with filledFromAnswer lets quantity and filled decide whether it can still be cancelled.
protocol::zelvoOrder order(const char* ordId, int side, int status, int quantity = 10, int filled = 0) {
    protocol::zelvoOrder o;
    o.present = protocol::orderBit::newOrder | protocol::orderBit::ordId | protocol::orderBit::status |
                protocol::orderBit::filledFromAnswer;
    o.setText(protocol::orderBit::ordId, ordId);
    o.setText(protocol::orderBit::ticker, "KGHM");
    o.side = side;
    o.quantity = quantity;
    o.filled = filled;
    o.price = 120.5;
    o.status = status;
    o.orderDate = 20261214;
    o.orderTime = 93000;
    return o;
}

// Panel colours are plain RGB numbers; wrapping them in a QColor lets them compare with palette
// colours.
QColor colourOf(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

// The main window with its details and manual order windows, as the program builds them, and the
// library connected.
class OrderWindows : public ::testing::Test, public panel::test::PanelModules {
protected:
    // The order matters: the core comes first because the window, the details window and the
    // manual order window all take its state. The peer connects only after the window is shown.
    // The three replies must arrive before any test sends lines, so that the counts and last
    // messages belong to the test.
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        core = std::make_unique<panel::PanelCore>(coreModules());
        window = std::make_unique<MainWindow>(*core, boxes);
        details = std::make_unique<panel::OrderDetailsWindow>(core->state().orderDetails);
        manual = std::make_unique<panel::ManualOrderWindow>(
            core->state().manualOrder, [this](std::string_view message) { core->send(message); }, boxes);
        window->show();
        peer = std::make_unique<LibraryPeer>(pump);
        ASSERT_TRUE(peer->connect());
        // the greeting and the library's OK for CM_ACTIONS and CM_SETUP
        ASSERT_TRUE(peer->waitForReplies(3));
    }
    // Drops the peer first so no more lines arrive, then the windows, and the locale last. The
    // core outlives the windows because it is declared first and is destroyed after these resets.
    void TearDown() override {
        peer.reset();
        manual.reset();
        details.reset();
        window.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Sends the lines and waits until the panel answered them.
    void lines(const std::vector<std::string>& texts) { ASSERT_TRUE(peer->sendAnswered(texts)); }
    // A right click on the widget, through the window system as the user's would come.
    void rightClick(QWidget& widget) {
        // Sends the click to the top-level window at the widget's centre, mapped into window
        // coordinates, so the context menu is reached through the same path a real right click
        // takes.
        QTest::mouseClick(widget.window()->windowHandle(), Qt::RightButton, {},
                          widget.mapTo(widget.window(), widget.rect().center()));
    }
    // Returns an empty string when nothing was sent, so the comparison fails cleanly instead of
    // calling back() on an empty list.
    std::string lastMessage() const {
        const std::vector<std::string> all = peer->messages();
        return all.empty() ? std::string() : all.back();
    }

    std::unique_ptr<panel::PanelCore> core;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<panel::OrderDetailsWindow> details;
    std::unique_ptr<panel::ManualOrderWindow> manual;
    std::unique_ptr<LibraryPeer> peer;
};

// A check box clicked on its box, whatever its width.
void click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// The NAME line fills the ticker list that the manual order window offers.
TEST_F(OrderWindows, TheManualOrderGoesOutAsTypedAndTheStatusLineShowsTheAnswer) {
    lines({protocol::cmd::name("KGHM")});
    child<QAction>(*window, "Nowe1")->trigger();
    ASSERT_TRUE(waitFor([&] { return manual->isVisible(); }));
    auto* tickerBox = child<QComboBox>(*manual, "cmbTickers");
    auto* quantitySpin = child<QSpinBox>(*manual, "csCount");
    auto* limitEdit = child<QLineEdit>(*manual, "edLimit");
    auto* kup = child<QPushButton>(*manual, "BitBtn1");
    auto* statusLabel = child<QLabel>(*manual, "lbStatus");
    ASSERT_EQ(tickerBox->count(), 1);
    EXPECT_EQ(tickerBox->itemText(0), QStringLiteral("KGHM"));
    EXPECT_FALSE(kup->isEnabled());

    QTest::keyClicks(tickerBox->lineEdit(), QStringLiteral("KGHM"));
    // Selecting first makes the typed "10" replace the spin box's value instead of adding to it.
    quantitySpin->selectAll();
    QTest::keyClicks(quantitySpin, QStringLiteral("10"));
    QTest::keyClicks(limitEdit, QStringLiteral("12.5"));
    // a point is no decimal separator here: the limit is red and the buttons stay off
    EXPECT_EQ(limitEdit->palette().color(QPalette::Base), colourOf(panel::kRed));
    EXPECT_FALSE(kup->isEnabled());
    limitEdit->clear();
    QTest::keyClicks(limitEdit, QStringLiteral("12,5"));
    EXPECT_NE(limitEdit->palette().color(QPalette::Base), colourOf(panel::kRed));
    ASSERT_TRUE(kup->isEnabled());

    QTest::mouseClick(kup, Qt::LeftButton);
    ASSERT_TRUE(peer->waitForMessage("<CM_ORD"));
    // The limit typed as "12,5" in the Polish locale goes out as LIM="12.5", with a point.
    EXPECT_EQ(lastMessage(),
              R"(<CM_ORD PAPIER="KGHM" DIR="1" CNT="10" LIM="12.5" AKT="0" WDC="0" ACC=""/>)");

    // An ORDM answer with an ID shows the green acceptance text, and the error form shows the red
    // failure text.
    lines({protocol::cmd::ordm("1000001")});
    EXPECT_EQ(statusLabel->text(), QStringLiteral("Zlecenie przyjęte"));
    EXPECT_EQ(statusLabel->palette().color(QPalette::WindowText), colourOf(panel::kGreen));
    lines({protocol::cmd::ordmError()});
    EXPECT_EQ(statusLabel->text(), QStringLiteral("Nie powiodło się złożenie zlecenia"));
    EXPECT_EQ(statusLabel->palette().color(QPalette::WindowText), colourOf(panel::kRed));

    // PKC silvers the limit and disables it; the order goes as a market order
    click(child<QCheckBox>(*manual, "cbPKC"));
    EXPECT_FALSE(limitEdit->isEnabled());
    EXPECT_EQ(limitEdit->palette().color(QPalette::Base), colourOf(panel::kSilver));
    // Ticking the check box also clears the previous answer from the status line.
    EXPECT_TRUE(statusLabel->text().isEmpty());
    QTest::mouseClick(child<QPushButton>(*manual, "BitBtn2"), Qt::LeftButton);
    // Waiting on the DIR="2" prefix, which only the second order carries, keeps the earlier CM_ORD
    // from satisfying the wait.
    ASSERT_TRUE(peer->waitForMessage(R"(<CM_ORD PAPIER="KGHM" DIR="2")"));
    EXPECT_EQ(lastMessage(), R"(<CM_ORD PAPIER="KGHM" DIR="2" CNT="10" LIM="0" AKT="0" WDC="0" ACC=""/>)");
}

TEST_F(OrderWindows, WithoutARealAccountTheButtonAsksForOneAndSendsNothing) {
    child<QAction>(*window, "Nowe1")->trigger();
    ASSERT_TRUE(waitFor([&] { return manual->isVisible(); }));
    auto* accountBox = child<QComboBox>(*manual, "cmbAccount");
    // The account list stays disabled until cbAccount is ticked, and ticking it puts "Domyślny" in
    // the list.
    EXPECT_FALSE(accountBox->isEnabled());
    QTest::keyClicks(child<QComboBox>(*manual, "cmbTickers")->lineEdit(), QStringLiteral("PKO"));
    QTest::keyClicks(child<QLineEdit>(*manual, "edLimit"), QStringLiteral("40"));
    click(child<QCheckBox>(*manual, "cbAccount"));
    EXPECT_TRUE(accountBox->isEnabled());
    EXPECT_EQ(accountBox->currentText(), QStringLiteral("Domyślny"));

    // Taking the count before the refused click lets the check after the second click show that
    // exactly one message went out, so the refused click sent nothing.
    const std::size_t messages = peer->messages().size();
    QTest::mouseClick(child<QPushButton>(*manual, "BitBtn1"), Qt::LeftButton);
    // The boxes object records message boxes rather than showing them, with their text, modality
    // and owner.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Wybierz odpowiedni numer rachunku!"));
    EXPECT_TRUE(boxes.shown()[0].modal);  // from a button
    EXPECT_EQ(boxes.shown()[0].owner, manual.get());

    // a real account: it goes out with the order
    accountBox->lineEdit()->selectAll();
    // selectAll makes the typed account replace "Domyślny". The quantity spin box was never
    // touched, so CNT="1" goes out.
    QTest::keyClicks(accountBox->lineEdit(), QStringLiteral("00-22-123456"));
    QTest::mouseClick(child<QPushButton>(*manual, "BitBtn1"), Qt::LeftButton);
    ASSERT_TRUE(peer->waitForMessage("<CM_ORD"));
    EXPECT_EQ(peer->messages().size(), messages + 1);
    EXPECT_EQ(lastMessage(),
              R"(<CM_ORD PAPIER="PKO" DIR="1" CNT="1" LIM="40" AKT="0" WDC="0" ACC="00-22-123456"/>)");
}

TEST_F(OrderWindows, ThePopUpCancelsTheChosenOrderAndShowsItsDetails) {
    // B2 is reported second, so it sits on top at index 0 and A1 at index 1.
    lines({protocol::orderCommandText(order("A1", 1, 1)), protocol::orderCommandText(order("B2", 2, 4, 10, 3))});
    auto* orderBox = child<QComboBox>(*window, "cmbOrder");
    auto* orderMenu = child<QMenu>(*window, "popOrder");
    ASSERT_EQ(orderBox->count(), 2);
    ASSERT_EQ(orderBox->currentIndex(), 0);  // B2, the last reported, on top

    // the user picks A1 from the list and opens the menu over it
    orderBox->showPopup();
    QAbstractItemView* list = orderBox->view();
    ASSERT_TRUE(waitFor([&] { return list->isVisible(); }));
    // Clicks row 1 of the open drop-down list, which picks A1 as a user would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    ASSERT_TRUE(waitFor([&] { return !list->isVisible(); }));
    ASSERT_EQ(orderBox->currentIndex(), 1);
    rightClick(*orderBox);
    ASSERT_TRUE(waitFor([&] { return orderMenu->isVisible(); }));
    // a report of B2 selects the top item while the menu is open
    lines({protocol::orderCommandText(order("B2", 2, 4, 10, 4))});
    // The report moves the selection to B2, yet "Anuluj1" still sends A1, the order the menu was
    // opened over.
    EXPECT_EQ(orderBox->currentIndex(), 0);
    QAction* anuluj = child<QAction>(*window, "Anuluj1");
    QTest::mouseClick(orderMenu, Qt::LeftButton, {}, orderMenu->actionGeometry(anuluj).center());
    ASSERT_TRUE(peer->waitForMessage("<CM_CANCEL"));
    EXPECT_EQ(lastMessage(), R"(<CM_CANCEL ID="A1"/>)");

    // "Informacje" over the top item: the details window with B2's values
    rightClick(*orderBox);
    // This menu opens over the current selection, B2. Its filled value reads "4", from the second
    // report rather than the first.
    ASSERT_TRUE(waitFor([&] { return orderMenu->isVisible(); }));
    QTest::mouseClick(orderMenu, Qt::LeftButton, {},
                      orderMenu->actionGeometry(child<QAction>(*window, "Informacje2")).center());
    ASSERT_TRUE(waitFor([&] { return details->isVisible(); }));
    // The details window is not modal, so it can stay open while the order box keeps changing.
    EXPECT_FALSE(details->isModal());
    auto* grid = child<QTableWidget>(*details, "sgOrder");
    std::vector<QString> values;
    for (int row = 0; row < grid->rowCount(); ++row) values.push_back(grid->item(row, 1)->text());
    EXPECT_EQ(values, (std::vector<QString>{"KGHM", "B2", "SELL", "10", "4", "120,5", "0", "2026-12-14", "9:30:00",
                                            "Aktywne", QStringLiteral("Cały dzień"), "Nie"}));
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Nazwa papieru"));

    // "Odśwież" asks for the state of the order the menu is for
    rightClick(*orderBox);
    ASSERT_TRUE(waitFor([&] { return orderMenu->isVisible(); }));
    QTest::mouseClick(orderMenu, Qt::LeftButton, {},
                      orderMenu->actionGeometry(child<QAction>(*window, "Odwie1")).center());
    ASSERT_TRUE(peer->waitForMessage("<CM_ASK_STATE"));
    EXPECT_EQ(lastMessage(), R"(<CM_ASK_STATE ID="B2"/>)");
}

// A fully filled order (10 of 10 executed) turns "Anuluj1" off. The newly reported accepted order
// takes the top spot and turns it on again.
TEST_F(OrderWindows, AnOrderThatCannotBeCancelledDisablesAnuluj) {
    lines({protocol::orderCommandText(order("A1", 1, 2, 10, 10))});
    EXPECT_FALSE(child<QAction>(*window, "Anuluj1")->isEnabled());
    lines({protocol::orderCommandText(order("B2", 1, 1))});
    EXPECT_TRUE(child<QAction>(*window, "Anuluj1")->isEnabled());
}

TEST(OrderItemDrawing, IconLeftTextInTheLooksColourAnItemWithoutAnOrderBlank) {
    const std::vector<QPixmap> icons = panel::makeOrderIcons();
    ASSERT_EQ(icons.size(), 6u);
    // The black background shows up any pixel that drawOrderItem leaves unpainted. The blank case
    // must therefore turn every pixel white itself.
    const auto draw = [&](const protocol::zelvoOrder* o) {
        QImage image(220, 18, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        panel::drawOrderItem(painter, image.rect(), QStringLiteral("KGHM BUY  10 120.5 "), o,
                                QFont(QStringLiteral("Tahoma"), 8), icons);
        painter.end();
        return image;
    };
    // Counts matching pixels from column fromX onwards, so passing 20 skips the 16-pixel icon at
    // the left.
    const auto count = [](const QImage& image, int fromX, const std::function<bool(QColor)>& test) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = fromX; x < image.width(); ++x) n += test(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    const auto white = [](QColor c) { return c == QColor(Qt::white); };

    // no order: the whole rectangle white
    const QImage blank = draw(nullptr);
    EXPECT_EQ(count(blank, 0, white), blank.width() * blank.height());

    // an executed buy: icon 2 at the corner, green text from 20 px on
    const protocol::zelvoOrder executed = order("A1", 1, 2, 10, 10);
    const QImage drawn = draw(&executed);
    // The icon is drawn over white before the comparison, because drawOrderItem paints it onto the
    // item's white background.
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::white);
    QPainter(&icon).drawPixmap(0, 0, icons[2]);
    EXPECT_EQ(drawn.copy(0, 0, 16, 16), icon);
    // The 60 margin lets anti-aliased edge pixels count, while mixed greys match neither test.
    const auto greenish = [](QColor c) { return c.green() > c.red() + 60 && c.green() > c.blue() + 60; };
    const auto reddish = [](QColor c) { return c.red() > c.green() + 60 && c.red() > c.blue() + 60; };
    EXPECT_GT(count(drawn, 20, greenish), 0);
    EXPECT_EQ(count(drawn, 20, reddish), 0);

    // a rejected sell: grey text, icon 4
    const protocol::zelvoOrder rejected = order("B2", 2, 16);
    const QImage grey = draw(&rejected);
    // The grey text matches neither the green nor the red test, yet it must still leave some
    // pixels that are not white.
    EXPECT_EQ(count(grey, 20, greenish) + count(grey, 20, reddish), 0);
    EXPECT_GT(count(grey, 20, [](QColor c) { return c != QColor(Qt::white); }), 0);
}

}  // namespace
