/*
 * The manual order window. Each entry the user makes goes to form_, a ManualOrderForm built over
 * the model, and paint then copies back the form's verdicts: enabled states, the limit edits'
 * colours and the account text. ManualOrderModel's listener refreshes the ticker and account
 * lists, the status line and the window's visibility. The form also receives readUserNumber, the
 * sender and a callback that shows the account-choice message box. Signals caused by code writing
 * into the controls are blocked wherever they would echo back into the form.
 */
#include "panel/ui/tfm_order.h"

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

// Upper bound of the quantity spin box, whose range starts at 1.
constexpr int kMaxCount = 1000000;
constexpr char kBoxCaption[] = "kivTarvisor64";
// The seven option boxes in one order, so they can be connected and painted in loops; optionBox
// maps each option to its box.
constexpr OrderOption kOptions[] = {OrderOption::PKC, OrderOption::PCR, OrderOption::Limakt, OrderOption::PEG,
                                    OrderOption::FIX, OrderOption::WDC, OrderOption::Close};

// QString::toStdString gives the text as UTF-8 bytes.
std::string utf8(const QString& text) { return text.toStdString(); }

// QRgb reads as 0xAARRGGBB and fromRgb ignores the alpha byte, so 0x00102030 gives red 16, green
// 32, blue 48.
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
    // Starting from the saved normal palette every time means a Red or Silver left by an earlier
    // paint does not stay once the state returns to normal.
    QPalette palette = normal;
    if (state == EditState::Red) palette.setColor(QPalette::Base, colourOf(kRed));
    if (state == EditState::Silver) palette.setColor(QPalette::Base, colourOf(kSilver));
    edit.setPalette(palette);
}

}  // namespace

TfmOrder::TfmOrder(ManualOrderModel& model, Sender send, common::MessageBoxes& boxes, QWidget* parent)
    : QWidget(parent),
      model_(model),
      boxes_(boxes),
      form_(model, readUserNumber, std::move(send), [this] {
          // The callback the form uses to ask for an account: a message box owned by this window.
          boxes_.show({QString::fromUtf8(kBoxCaption), QString::fromUtf8(kChooseAccountText), common::BoxIcon::None,
                       static_cast<unsigned>(common::BoxButton::Ok), true, this});
      }) {
    // Built and connected first; showList blocks the combo boxes' signals, so filling the lists
    // sends nothing to form_. paint then shows the form's starting state before the model's
    // listener is set.
    buildForm();
    connectEntries();
    showList(*cmbTickers, model_.tickers());
    showList(*cmbAccount, model_.accounts());
    showStatus();
    paint();
    model_.setListener([this](ManualOrderModel::Change change) { follow(change); });
}

// Clearing the listener stops the model from calling follow on a destroyed window.
TfmOrder::~TfmOrder() { model_.setListener({}); }

void TfmOrder::buildForm() {
    setObjectName(QStringLiteral("fmOrder"));
    setWindowTitle(QString::fromUtf8(kManualOrderCaption));
    // a tool window on top of the panel's windows, resizable
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);

    cmbTickers = new QComboBox(this);
    cmbTickers->setObjectName(QStringLiteral("cmbTickers"));
    cmbTickers->setEditable(true);
    cmbTickers->setInsertPolicy(QComboBox::NoInsert);  // typing adds nothing to the list
    csCount = new QSpinBox(this);
    csCount->setObjectName(QStringLiteral("csCount"));
    csCount->setRange(1, kMaxCount);
    csCount->setValue(1);
    edLimit = new QLineEdit(this);
    edLimit->setObjectName(QStringLiteral("edLimit"));
    edLimakt = new QLineEdit(this);
    edLimakt->setObjectName(QStringLiteral("edLimakt"));
    // The edit's palette before any painting, kept as the normal look for both limit edits.
    editPalette_ = edLimit->palette();
    cmbAccount = new QComboBox(this);
    cmbAccount->setObjectName(QStringLiteral("cmbAccount"));
    cmbAccount->setEditable(true);
    cmbAccount->setInsertPolicy(QComboBox::NoInsert);
    // The account combo starts with the default-account text and cbAccount starts checked; both
    // are set before connectEntries, so form_ hears of neither from here.
    cmbAccount->setEditText(QString::fromUtf8(kDefaultAccountText));
    cbAccount = checkBox(this, "cbAccount", "Rachunek domyślny", true);
    cbPKC = checkBox(this, "cbPKC", "PKC");
    cbPCR = checkBox(this, "cbPCR", "PCR");
    cbLimakt = checkBox(this, "cbLimakt", "Lim. Akt.");
    cbPEG = checkBox(this, "cbPEG", "PEG");
    cbFIX = checkBox(this, "cbFIX", "Na fixing");
    cbWDC = checkBox(this, "cbWDC", "Ważne do czasu:");
    // The expiry time starts at 08:45 and shows hours and minutes only.
    tmWDC = new QTimeEdit(QTime(8, 45, 0), this);
    tmWDC->setObjectName(QStringLiteral("tmWDC"));
    tmWDC->setDisplayFormat(QStringLiteral("HH:mm"));
    cbClose = checkBox(this, "cbClose", "Na zamknięcie");
    BitBtn1 = new QPushButton(QStringLiteral("KUP"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("SPRZEDAJ"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));

    // Four columns: labels in 0, the main entries spanning 1 to 3, option boxes paired in columns
    // 2 and 3, and the buy and sell buttons sharing row 8 half each.
    auto* grid = new QGridLayout(this);
    grid->addWidget(label(this, "Walor", cmbTickers), 0, 0);
    grid->addWidget(cmbTickers, 0, 1, 1, 3);
    grid->addWidget(label(this, "Ilość", csCount), 1, 0);
    grid->addWidget(csCount, 1, 1);
    grid->addWidget(label(this, "Limit", edLimit), 2, 0);
    grid->addWidget(edLimit, 2, 1);
    grid->addWidget(cbPKC, 2, 2);
    grid->addWidget(cbPCR, 2, 3);
    grid->addWidget(label(this, "Lim. Akt.", edLimakt), 3, 0);
    grid->addWidget(edLimakt, 3, 1);
    grid->addWidget(cbLimakt, 3, 2);
    grid->addWidget(cbPEG, 3, 3);
    grid->addWidget(cbFIX, 4, 0, 1, 2);
    grid->addWidget(cbClose, 4, 2, 1, 2);
    grid->addWidget(cbWDC, 5, 0, 1, 2);
    grid->addWidget(tmWDC, 5, 2, 1, 2);
    grid->addWidget(cbAccount, 6, 0, 1, 4);
    grid->addWidget(label(this, "Nr rachunku", cmbAccount), 7, 0);
    grid->addWidget(cmbAccount, 7, 1, 1, 3);
    grid->addWidget(BitBtn1, 8, 0, 1, 2);
    grid->addWidget(BitBtn2, 8, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Status zlecenia:"), this), 9, 0);
    grid->addWidget(lbStatus, 9, 1, 1, 3);
}

// Maps each option to its box; an unlisted value gives nullptr, which kOptions never produces.
QCheckBox* TfmOrder::optionBox(OrderOption option) const {
    switch (option) {
    case OrderOption::PKC: return cbPKC;
    case OrderOption::PCR: return cbPCR;
    case OrderOption::Limakt: return cbLimakt;
    case OrderOption::PEG: return cbPEG;
    case OrderOption::FIX: return cbFIX;
    case OrderOption::WDC: return cbWDC;
    case OrderOption::Close: return cbClose;
    }
    return nullptr;
}

void TfmOrder::connectEntries() {
    // each entry goes to the logic, then its state is painted back
    connect(cmbTickers, &QComboBox::editTextChanged, this, [this](const QString& text) {
        form_.cmbTickersChange(utf8(text));
        paint();
    });
    connect(csCount, &QSpinBox::valueChanged, this, [this](int count) {
        form_.csCountChange(count);
        paint();
    });
    connect(edLimit, &QLineEdit::textChanged, this, [this](const QString& text) {
        form_.edLimitChange(utf8(text));
        paint();
    });
    connect(edLimakt, &QLineEdit::textChanged, this, [this](const QString& text) {
        form_.edLimaktChange(utf8(text));
        paint();
    });
    // Every option box shares one form handler, cbPCRClick, which is told which option changed.
    for (const OrderOption option : kOptions) {
        connect(optionBox(option), &QCheckBox::toggled, this, [this, option](bool checked) {
            form_.cbPCRClick(option, checked);
            paint();
        });
    }
    connect(cbAccount, &QCheckBox::toggled, this, [this](bool checked) {
        form_.cbAccountClick(checked);
        paint();
    });
    // The account text and the expiry time only update the form; nothing is repainted for them.
    connect(cmbAccount, &QComboBox::editTextChanged, this,
            [this](const QString& text) { form_.cmbAccountChange(utf8(text)); });
    connect(tmWDC, &QTimeEdit::timeChanged, this,
            [this](QTime time) { form_.tmWDCChange(time.hour(), time.minute(), time.second()); });
    // Both buttons call BitBtn1Click with a side: KUP buys, SPRZEDAJ sells.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        form_.BitBtn1Click(ManualOrderForm::Side::Buy);
        paint();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        form_.BitBtn1Click(ManualOrderForm::Side::Sell);
        paint();
    });
}

void TfmOrder::paint() {
    edLimit->setEnabled(form_.edLimitEnabled());
    edLimakt->setEnabled(form_.edLimaktEnabled());
    for (const OrderOption option : kOptions) optionBox(option)->setEnabled(form_.optionEnabled(option));
    tmWDC->setEnabled(form_.tmWDCEnabled());
    cmbAccount->setEnabled(form_.cmbAccountEnabled());
    const QString account = QString::fromStdString(form_.accountText());
    // The account text is written only when it differs, with cmbAccount's signals blocked so the
    // change does not flow back into cmbAccountChange.
    if (cmbAccount->currentText() != account) {
        const QSignalBlocker quiet(cmbAccount);
        cmbAccount->setEditText(account);
    }
    // Enabled state and colour are set independently, so a disabled edit still shows its state's
    // colour.
    paintEdit(*edLimit, form_.edLimitState(), editPalette_);
    paintEdit(*edLimakt, form_.edLimaktState(), editPalette_);
    // Both buttons follow the same flag from the form.
    BitBtn1->setEnabled(form_.buttonsEnabled());
    BitBtn2->setEnabled(form_.buttonsEnabled());
}

void TfmOrder::showList(QComboBox& combo, const std::vector<std::string>& items) {
    // the lists only grow; the text the user typed stays
    const QSignalBlocker quiet(&combo);
    // The typed text is kept before clear, which would drop it, and restored after refilling;
    // signals stay blocked throughout, so the form sees no change.
    const QString text = combo.currentText();
    combo.clear();
    for (const std::string& item : items) combo.addItem(QString::fromStdString(item));
    combo.setEditText(text);
}

void TfmOrder::showStatus() {
    // The text and its colour both come from the model.
    lbStatus->setText(QString::fromStdString(model_.statusText()));
    QPalette palette = lbStatus->palette();
    palette.setColor(QPalette::WindowText, colourOf(model_.statusColour()));
    lbStatus->setPalette(palette);
    // at once: an order is sent right after the line is cleared
    lbStatus->repaint();
}

// Each change refreshes only its own part; Shown places and shows the window through showInFront,
// and Hidden only hides it.
void TfmOrder::follow(ManualOrderModel::Change change) {
    switch (change) {
    case ManualOrderModel::Change::Tickers:
        showList(*cmbTickers, model_.tickers());
        break;
    case ManualOrderModel::Change::Accounts:
        showList(*cmbAccount, model_.accounts());
        break;
    case ManualOrderModel::Change::Status:
        showStatus();
        break;
    case ManualOrderModel::Change::Shown:
        showInFront(*this, placed_);
        break;
    case ManualOrderModel::Change::Hidden:
        hide();
        break;
    }
}

void TfmOrder::closeEvent(QCloseEvent* event) {
    // The model is told the window is hidden before the base close runs.
    model_.hide();
    QWidget::closeEvent(event);
}

}  // namespace zelvo::panel
