#include "panel/ui/tfm_tarvisor.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <stdexcept>

#include "panel/core/port_publisher.h"
#include "panel/core/weekly_log_move.h"
#include "platform/registry.h"
#include "protocol/panel_message.h"

namespace zelvo::panel {

namespace {
constexpr int kTimerMs = 300;
}  // namespace

TfmTarvisor::TfmTarvisor(Modules modules, QWidget* parent)
    : QMainWindow(parent),
      modules_(modules),
      memo_(modules.settings),
      state_(modules.clock, modules.sounds),
      commands_(memo_, modules.settings, state_),
      link_(
          memo_, modules.settings,
          [this](std::string_view bytes) { return tcp_->writeToKlient(bytes); },
          [this] { showSendFailure(); }) {
    buildForm();
    commands_.hooks().warn = [this](std::string_view caption, std::string_view text) { showWarning(caption, text); };
    CommandServer::Events events;
    events.connected = [this] { link_.tcpConnect(); };
    events.disconnected = [this](bool wasKlient) { link_.tcpDisconnect(wasKlient); };
    events.note = [this](const std::string& line) { addLog(line); };
    tcp_ = std::make_unique<CommandServer>(commands_.table(), std::move(events));
    if (!tcp_->listen()) throw std::runtime_error("Nie można uruchomić serwera komend na 127.0.0.1");
    FormCreate();
}

TfmTarvisor::~TfmTarvisor() {
    // the server's connections report nothing to a window that is going
    tcp_.reset();
}

void TfmTarvisor::buildForm() {
    setObjectName(QStringLiteral("fmTarvisor"));
    setWindowTitle(QStringLiteral("Plugin KIV-AMI"));
    // on top of other windows; no close button where the window manager honours the hints
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);

    QMenu* opcje = menuBar()->addMenu(QStringLiteral("&Opcje"));
    opcje->setObjectName(QStringLiteral("Opcje1"));
    mnLinkKIV = opcje->addAction(QStringLiteral("Połącz ponownie z KIV"));
    mnLinkKIV->setObjectName(QStringLiteral("mnLinkKIV"));
    connect(mnLinkKIV, &QAction::triggered, this, [this] { LinkKIV(); });
    opcje->addSeparator();

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    cmbOrder = new QComboBox(client);
    cmbOrder->setObjectName(QStringLiteral("cmbOrder"));
    Memo1 = new QPlainTextEdit(client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(cmbOrder);
    layout->addWidget(Memo1, 1);
    setCentralWidget(client);
    resize(463, 429);
    move(0, 0);  // the designed position

    memo_.setListener([this](bool dropped, const std::string& added) { showLogLine(dropped, added); });
    state_.cmbOrder.setListener([this](OrderBox::Change change, int item) { showOrderBoxChange(change, item); });
    // the user's pick
    connect(cmbOrder, &QComboBox::activated, this, [this](int item) {
        state_.cmbOrder.select(item);
        if (commands_.hooks().cmbOrderSelect) commands_.hooks().cmbOrderSelect();
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

void TfmTarvisor::FormCreate() {
    common::Definicje& definicje = modules_.definicje;
    definicje.inifile = kSettingsFile;
    platform::IniFile settingsFile = definicje.file();
    moveLogWeekly(settingsFile, definicje.ini_section, modules_.clock, {});
    state_.info.clear();
    // the box shows the list last-first; the texts come with the orders' ORDER lines
    state_.loadOrders();
}

void TfmTarvisor::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TfmTarvisor::FormShow() {
    platform::Registry registry;
    if (!setPortS(tcp_->port(), registry))
        std::fprintf(stderr, "kivTarvisor64: the port cannot be published: %s\n",
                     registry.lastErrorText().c_str());
    if (modules_.settings.SavePos) {
        const platform::IniFile settingsFile = modules_.definicje.file();
        const std::string& section = modules_.definicje.ini_section;
        move(settingsFile.readInt(section, "LEFT", 0), settingsFile.readInt(section, "TOP", 0));
    }
}

void TfmTarvisor::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        event->ignore();  // the window menu's close, Alt+F4 ...: the panel ends with the library
        return;
    }
    FormClose();
    Timer1->stop();
    event->accept();
    emit closed();
}

void TfmTarvisor::FormClose() {
    if (!modules_.settings.SavePos) return;
    platform::IniFile settingsFile = modules_.definicje.file();
    const std::string& section = modules_.definicje.ini_section;
    settingsFile.writeInt(section, "LEFT", x());
    settingsFile.writeInt(section, "TOP", y());
}

void TfmTarvisor::Timer1Timer() {
    if (link_.forceClose() && !closing_) {
        closing_ = true;
        close();
    }
}

void TfmTarvisor::send(std::string_view messageText) { link_.send(messageText); }

void TfmTarvisor::addLog(std::string_view text) { memo_.addLog(text); }

void TfmTarvisor::LinkKIV() { send(protocol::msg::kiv()); }

void TfmTarvisor::showSendFailure() {
    // never modal: a send can run inside the handling of a connect or a command line
    modules_.boxes.show({QString::fromUtf8(kSendFailedCaption), QString::fromUtf8(kSendFailedText),
                         common::BoxIcon::Warning, static_cast<unsigned>(common::BoxButton::Ok),
                         false, this});
}

void TfmTarvisor::showWarning(std::string_view caption, std::string_view text) {
    modules_.boxes.show({QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                         QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                         common::BoxIcon::Warning, static_cast<unsigned>(common::BoxButton::Ok), false, this});
}

void TfmTarvisor::showOrderBoxChange(OrderBox::Change change, int item) {
    const std::vector<OrderBox::Item>& items = state_.cmbOrder.items();
    const auto data = [](const OrderBox::Item& i) { return QVariant::fromValue(static_cast<qulonglong>(i.order)); };
    switch (change) {
    case OrderBox::Change::Reset:
        cmbOrder->clear();
        for (const OrderBox::Item& i : items) cmbOrder->addItem(QString::fromStdString(i.text), data(i));
        cmbOrder->setCurrentIndex(state_.cmbOrder.selected());
        break;
    case OrderBox::Change::InsertedAtTop:
        cmbOrder->insertItem(0, QString::fromStdString(items.front().text), data(items.front()));
        // a box that was empty selects its first item by itself
        cmbOrder->setCurrentIndex(state_.cmbOrder.selected());
        break;
    case OrderBox::Change::TextChanged:
        cmbOrder->setItemText(item, QString::fromStdString(items[static_cast<std::size_t>(item)].text));
        break;
    case OrderBox::Change::Selected:
        cmbOrder->setCurrentIndex(item);
        break;
    }
}

void TfmTarvisor::showLogLine(bool droppedOldest, const std::string& added) {
    QTextDocument* doc = Memo1->document();
    QTextCursor cursor(doc);
    if (droppedOldest && memoLines_ > 0) {
        if (memoLines_ == 1) {
            cursor.select(QTextCursor::Document);
        } else {
            // from the end of the line before the last one to the end: the last line and its break
            cursor.setPosition(doc->lastBlock().position() - 1);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
        --memoLines_;
    }
    cursor.movePosition(QTextCursor::Start);
    if (memoLines_ > 0) {
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::Start);
    }
    cursor.insertText(QString::fromStdString(added));
    ++memoLines_;
}

}  // namespace zelvo::panel
