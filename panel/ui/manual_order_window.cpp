/*
 * Builds the manual order window's widgets and links them to a ManualOrderForm that holds the
 * entry logic over a ManualOrderModel. Each user entry is passed to form_, and paint() then reads
 * back which controls are enabled, the account text, each price edit's colour and whether the buy
 * and sell buttons work. The model reports its changes through a listener set last in the
 * constructor and cleared in the destructor: new ticker or account lists, the status line, and
 * requests to show or hide the window. Closing the window tells the model to hide.
 */
#include "panel/ui/manual_order_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>

#include "panel/core/panel_colours.h"
#include "panel/core/user_numbers.h"
#include "panel/ui/window_placement.h"

namespace zelvo::panel {

namespace {

// Upper bound of the quantity spin box, whose lower bound is 1.
constexpr int kMaxCount = 1000000;
constexpr char kBoxCaption[] = "kivTarvisor64";
// The seven option boxes in one order; connectEntries and paint both walk this list, so a box
// missing here is neither wired nor painted.
constexpr OrderOption kOptions[] = {OrderOption::PKC, OrderOption::PCR, OrderOption::Activation, OrderOption::PEG,
                                    OrderOption::FIX, OrderOption::WDC, OrderOption::Close};

// QString::toStdString gives UTF-8 text.
std::string utf8(const QString& text) { return text.toStdString(); }

// The value is passed to Qt unchanged as a QRgb.
QColor colourOf(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption, bool checked = false) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

QLabel* label(QWidget* parent, const char* caption, QWidget* buddy) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setBuddy(buddy);
    return l;
}

// The edit's colour: the window's own, red, or silver; whatever the edit's enabled state.
void paintEdit(QLineEdit& edit, EditState state, const QPalette& normal) {
    // Starts from the saved normal palette each time, so an edit leaving Red or Silver returns to
    // the window's own colour.
    QPalette palette = normal;
    if (state == EditState::Red) palette.setColor(QPalette::Base, colourOf(kRed));
    if (state == EditState::Silver) palette.setColor(QPalette::Base, colourOf(kSilver));
    edit.setPalette(palette);
}

}  // namespace

ManualOrderWindow::ManualOrderWindow(ManualOrderModel& model, Sender send, common::MessageBoxes& boxes,
                                     QWidget* parent)
    : QWidget(parent),
      model_(model),
      boxes_(boxes),
      form_(model, readUserNumber, std::move(send), [this] {
          // Shown by the form when an account must be chosen; the box is modal and parented to
          // this window.
          boxes_.show({QString::fromUtf8(kBoxCaption), QString::fromUtf8(kChooseAccountText), common::BoxIcon::None,
                       static_cast<unsigned>(common::BoxButton::Ok), true, this});
      }) {
    buildWindow();
    connectEntries();
    // Both lists are filled with signals blocked, so filling them passes no ticker or account text
    // to the form.
    showList(*tickerBox, model_.tickers());
    showList(*accountBox, model_.accounts());
    showStatus();
    paint();
    // Set last, so the model reports nothing before the widgets exist and hold their first state.
    model_.setListener([this](ManualOrderModel::Change change) { follow(change); });
}

// Clears the listener so the model cannot call this window after it is destroyed.
ManualOrderWindow::~ManualOrderWindow() { model_.setListener({}); }

void ManualOrderWindow::buildWindow() {
    setObjectName(QStringLiteral("fmOrder"));
    setWindowTitle(QString::fromUtf8(kManualOrderCaption));
    // a tool window on top of the panel's windows, resizable
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);

    tickerBox = new QComboBox(this);
    tickerBox->setObjectName(QStringLiteral("cmbTickers"));
    tickerBox->setEditable(true);
    tickerBox->setInsertPolicy(QComboBox::NoInsert);  // typing adds nothing to the list
    quantitySpin = new QSpinBox(this);
    quantitySpin->setObjectName(QStringLiteral("csCount"));
    // The spin box cannot leave 1 to 1,000,000, so the form never gets a quantity outside that
    // range.
    quantitySpin->setRange(1, kMaxCount);
    quantitySpin->setValue(1);
    limitEdit = new QLineEdit(this);
    limitEdit->setObjectName(QStringLiteral("edLimit"));
    activationEdit = new QLineEdit(this);
    activationEdit->setObjectName(QStringLiteral("edLimakt"));
    // Taken from a fresh edit before any paint, so it is the baseline paintEdit returns to.
    editPalette_ = limitEdit->palette();
    accountBox = new QComboBox(this);
    accountBox->setObjectName(QStringLiteral("cmbAccount"));
    accountBox->setEditable(true);
    accountBox->setInsertPolicy(QComboBox::NoInsert);
    accountBox->setEditText(QString::fromUtf8(kDefaultAccountText));
    defaultAccountBox = checkBox(this, "cbAccount", "Rachunek domyślny", true);
    pkcBox = checkBox(this, "cbPKC", "PKC");
    pcrBox = checkBox(this, "cbPCR", "PCR");
    activationBox = checkBox(this, "cbLimakt", "Lim. Akt.");
    pegBox = checkBox(this, "cbPEG", "PEG");
    fixingBox = checkBox(this, "cbFIX", "Na fixing");
    validUntilBox = checkBox(this, "cbWDC", "Ważne do czasu:");
    // Starts at 8:45.
    validUntilTime = new QTimeEdit(QTime(8, 45, 0), this);
    validUntilTime->setObjectName(QStringLiteral("tmWDC"));
    // Only hours and minutes show; the seconds are still passed on to the form.
    validUntilTime->setDisplayFormat(QStringLiteral("HH:mm"));
    closeBox = checkBox(this, "cbClose", "Na zamknięcie");
    buyButton = new QPushButton(QStringLiteral("KUP"), this);
    buyButton->setObjectName(QStringLiteral("BitBtn1"));
    sellButton = new QPushButton(QStringLiteral("SPRZEDAJ"), this);
    sellButton->setObjectName(QStringLiteral("BitBtn2"));
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("lbStatus"));

    // Four columns: labels in the first, the wide entries spanning columns 1 to 3.
    auto* grid = new QGridLayout(this);
    grid->addWidget(label(this, "Walor", tickerBox), 0, 0);
    grid->addWidget(tickerBox, 0, 1, 1, 3);
    grid->addWidget(label(this, "Ilość", quantitySpin), 1, 0);
    grid->addWidget(quantitySpin, 1, 1);
    grid->addWidget(label(this, "Limit", limitEdit), 2, 0);
    grid->addWidget(limitEdit, 2, 1);
    grid->addWidget(pkcBox, 2, 2);
    grid->addWidget(pcrBox, 2, 3);
    grid->addWidget(label(this, "Lim. Akt.", activationEdit), 3, 0);
    grid->addWidget(activationEdit, 3, 1);
    grid->addWidget(activationBox, 3, 2);
    grid->addWidget(pegBox, 3, 3);
    grid->addWidget(fixingBox, 4, 0, 1, 2);
    grid->addWidget(closeBox, 4, 2, 1, 2);
    grid->addWidget(validUntilBox, 5, 0, 1, 2);
    grid->addWidget(validUntilTime, 5, 2, 1, 2);
    grid->addWidget(defaultAccountBox, 6, 0, 1, 4);
    grid->addWidget(label(this, "Nr rachunku", accountBox), 7, 0);
    grid->addWidget(accountBox, 7, 1, 1, 3);
    grid->addWidget(buyButton, 8, 0, 1, 2);
    grid->addWidget(sellButton, 8, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Status zlecenia:"), this), 9, 0);
    grid->addWidget(statusLabel, 9, 1, 1, 3);
}

QCheckBox* ManualOrderWindow::optionBox(OrderOption option) const {
    switch (option) {
    case OrderOption::PKC: return pkcBox;
    case OrderOption::PCR: return pcrBox;
    case OrderOption::Activation: return activationBox;
    case OrderOption::PEG: return pegBox;
    case OrderOption::FIX: return fixingBox;
    case OrderOption::WDC: return validUntilBox;
    case OrderOption::Close: return closeBox;
    }
    // Reached only for a value outside the seven cases above.
    return nullptr;
}

void ManualOrderWindow::connectEntries() {
    // each entry goes to the logic, then its state is painted back
    connect(tickerBox, &QComboBox::editTextChanged, this, [this](const QString& text) {
        form_.setTicker(utf8(text));
        paint();
    });
    connect(quantitySpin, &QSpinBox::valueChanged, this, [this](int count) {
        form_.setQuantity(count);
        paint();
    });
    connect(limitEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        form_.setLimitText(utf8(text));
        paint();
    });
    connect(activationEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        form_.setActivationText(utf8(text));
        paint();
    });
    for (const OrderOption option : kOptions) {
        connect(optionBox(option), &QCheckBox::toggled, this, [this, option](bool checked) {
            form_.setOption(option, checked);
            paint();
        });
    }
    connect(defaultAccountBox, &QCheckBox::toggled, this, [this](bool checked) {
        form_.setDefaultAccount(checked);
        paint();
    });
    // The account text goes to the form without a repaint, since paint() itself rewrites this
    // text.
    connect(accountBox, &QComboBox::editTextChanged, this,
            [this](const QString& text) { form_.setAccountText(utf8(text)); });
    // The time goes to the form without a repaint.
    connect(validUntilTime, &QTimeEdit::timeChanged, this,
            [this](QTime time) { form_.setValidUntil(time.hour(), time.minute(), time.second()); });
    connect(buyButton, &QPushButton::clicked, this, [this] {
        // The form places the order, then paint() shows the states it leaves.
        form_.placeOrder(ManualOrderForm::Side::Buy);
        paint();
    });
    connect(sellButton, &QPushButton::clicked, this, [this] {
        form_.placeOrder(ManualOrderForm::Side::Sell);
        paint();
    });
}

void ManualOrderWindow::paint() {
    limitEdit->setEnabled(form_.limitEnabled());
    activationEdit->setEnabled(form_.activationEnabled());
    for (const OrderOption option : kOptions) optionBox(option)->setEnabled(form_.optionEnabled(option));
    validUntilTime->setEnabled(form_.validUntilEnabled());
    accountBox->setEnabled(form_.accountEnabled());
    const QString account = QString::fromStdString(form_.accountText());
    // Written only when it differs, with signals blocked, so the form's own text does not come
    // back to it as a user edit.
    if (accountBox->currentText() != account) {
        const QSignalBlocker quiet(accountBox);
        accountBox->setEditText(account);
    }
    paintEdit(*limitEdit, form_.limitState(), editPalette_);
    paintEdit(*activationEdit, form_.activationState(), editPalette_);
    buyButton->setEnabled(form_.buttonsEnabled());
    sellButton->setEnabled(form_.buttonsEnabled());
}

void ManualOrderWindow::showList(QComboBox& combo, const std::vector<std::string>& items) {
    // the lists only grow; the text the user typed stays
    const QSignalBlocker quiet(&combo);
    const QString text = combo.currentText();
    // clear() empties the edit text as well, hence the text saved above and restored below.
    combo.clear();
    for (const std::string& item : items) combo.addItem(QString::fromStdString(item));
    combo.setEditText(text);
}

void ManualOrderWindow::showStatus() {
    statusLabel->setText(QString::fromStdString(model_.statusText()));
    QPalette palette = statusLabel->palette();
    palette.setColor(QPalette::WindowText, colourOf(model_.statusColour()));
    statusLabel->setPalette(palette);
    // at once: an order is sent right after the line is cleared
    statusLabel->repaint();
}

void ManualOrderWindow::follow(ManualOrderModel::Change change) {
    switch (change) {
    case ManualOrderModel::Change::Tickers:
        showList(*tickerBox, model_.tickers());
        break;
    case ManualOrderModel::Change::Accounts:
        showList(*accountBox, model_.accounts());
        break;
    case ManualOrderModel::Change::Status:
        showStatus();
        break;
    case ManualOrderModel::Change::Shown:
        // The window is shown by the model's request, not by the user.
        showInFront(*this, placed_);
        break;
    case ManualOrderModel::Change::Hidden:
        hide();
        break;
    }
}

void ManualOrderWindow::closeEvent(QCloseEvent* event) {
    // The model is told first; the base handler then accepts the close.
    model_.hide();
    QWidget::closeEvent(event);
}

}  // namespace zelvo::panel
