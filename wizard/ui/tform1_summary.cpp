// The last page: the summary of the answers as the generator will read them, and the generation
// of the trading formula into the editors.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "common/radio_group.h"
#include "wizard/core/generation.h"
#include "wizard/core/summary.h"
#include "wizard/ui/colours.h"
#include "wizard/ui/control_state.h"
#include "wizard/ui/decimal_input.h"
#include "wizard/ui/rich_edit.h"
#include "wizard/ui/tform1.h"

namespace zelvo::wizard::ui {

namespace {

// Item data role under which each summary row keeps whether it is a heading.
constexpr int kHeadingRole = Qt::UserRole;

// Qt's third state, PartiallyChecked, maps to grayed; the snapshot also keeps whether the box was
// enabled.
CheckBoxSnapshot snapshot(const QCheckBox* box) {
    const CheckState state = box->checkState() == Qt::Checked     ? CheckState::checked
                             : box->checkState() == Qt::Unchecked ? CheckState::unchecked
                                                                  : CheckState::grayed;
    return {state, box->isEnabled()};
}

// The number the user typed, as the number check read it; 0 when it is none.
double decimal(const QLineEdit* edit) { return readDecimal(edit->text()).value_or(0.0); }

// As the user reads numbers: their decimal separator, up to 15 significant digits, no grouping.
std::string userNumber(double value) {
    // With 'g' and 15 digits, in a locale using a comma, 1234567.5 gives "1234567,5" and 0.25
    // gives "0,25", never "1 234 567,5".
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15).toStdString();
}

// tvSummaryCustomDrawItem: headings bold and underlined, an unknown answer bold on red.
void drawSummaryItem(QTreeWidgetItem& item, const SummaryNode& node) {
    // Starts from the item's own font, so only bold and underline change.
    QFont font = item.font(0);
    if (node.heading) {
        font.setBold(true);
        font.setUnderline(true);
    } else if (node.text == kUnknownAnswer) {
        font.setBold(true);
        item.setBackground(0, clRed);
    }
    item.setFont(0, font);
}

}  // namespace

// Copies each control's value into one plain record for readSettings; number fields go through
// decimal, so an entry that does not read as a number arrives as 0.
ControlsSnapshot TForm1::controlsSnapshot() const {
    ControlsSnapshot c;
    c.cbComments = snapshot(cbComments);
    c.rgTicker = rgTicker->itemIndex();
    c.edName = edName->text().toStdString();
    c.rgAccount = rgAccount->itemIndex();
    c.edAccount = edAccount->text().toStdString();
    c.rgSignals = rgSignals->itemIndex();
    c.cbShow = snapshot(cbShow);
    c.cbRefresh = snapshot(cbRefresh);
    c.csRefresh = csRefresh->value();
    c.rgInterval = rgInterval->itemIndex();
    c.cbIntSecs = cbIntSecs->currentIndex();
    c.csIntSecs = csIntSecs->value();
    c.csIntTicks = csIntTicks->value();
    c.cbReverse = snapshot(cbReverse);
    c.cbOneSignal = snapshot(cbOneSignal);
    c.rgHowPosition = rgHowPosition->itemIndex();
    c.rgPositions = rgPositions->itemIndex();
    c.csCount = csCount->value();
    c.csValue = csValue->value();
    c.rgOrders = rgOrders->itemIndex();
    c.rgDeviation = rgDeviation->itemIndex();
    c.edOtherPrice = decimal(edOtherPrice);
    c.edValDev = decimal(edValDev);
    c.edCentDev = decimal(edCentDev);
    c.edLimAkt = decimal(edLimAkt);
    c.cbLimAkt = snapshot(cbLimAkt);
    c.rgCentPkt = rgCentPkt->itemIndex();
    c.cbPEG = snapshot(cbPEG);
    return c;
}

void TForm1::tbEndShow() {
    // The settings read here are kept in aflSettings_, which btGenerujClick hands to the
    // generator, so a formula is generated from the answers as the summary last showed them.
    aflSettings_ = readSettings(controlsSnapshot());
    const std::vector<SummaryNode> nodes =
        summaryNodes(aflSettings_, cbIntSecs->currentText().toStdString(), userNumber);
    bool pagesComplete = true;
    // Every page from kStartPage up to, but not including, the summary page must be stored as
    // complete.
    for (int page = kStartPage; page < kSummaryPage; ++page) pagesComplete = pagesComplete && state_.pageComplete[page] != 0;
    // an unknown answer would reach the formula's order calls as "BŁĄD"
    btGeneruj->setEnabled(pagesComplete && !holdsUnknownAnswer(nodes));
    // Export is only switched off here; it comes back on after a successful generation.
    if (!btGeneruj->isEnabled()) btExport->setEnabled(false);

    tvSummary->clear();
    QTreeWidgetItem* heading = nullptr;
    for (const SummaryNode& node : nodes) {
        // A heading becomes a top-level row and each answer after it becomes its child; an answer
        // before any heading goes to the top level.
        auto* item = node.heading || heading == nullptr ? new QTreeWidgetItem(tvSummary) : new QTreeWidgetItem(heading);
        item->setText(0, QString::fromStdString(node.text));
        item->setData(0, kHeadingRole, node.heading);
        drawSummaryItem(*item, node);
        if (node.heading) heading = item;
    }
    tvSummary->expandAll();
}

void TForm1::btGenerujClick() {
    const platform::LocalTime now = modules_.clock.localNow();
    // The date comes from the clock module, written in the locale's short format.
    const QString today = QLocale().toString(QDate(now.year, now.month, now.day), QLocale::ShortFormat);
    Generation g = generateFormula(source_.text(), aflSettings_, cbShow->checkState() == Qt::Checked,
                                   today.toStdString(), lists_);
    generated_ = std::move(g.formula);
    rGenAFL->showDocument(generated_);
    rUwagi->showNotes(g.notes);
    pcEdits->setCurrentIndex(2);
    // The generator's source lines replace the stored ones even when generation fails.
    state_.sourceLines = std::move(g.sourceLines);
    // On failure the notes tab shows why, and the buttons keep their state.
    if (!g.succeeded()) return;
    btGeneruj->setEnabled(false);
    btZapisz->setEnabled(true);
    btExport->setEnabled(true);
    // After a success the formula counts as unsaved and autoSaved goes back to 0, so the next save
    // of this formula may save the project once again.
    state_.projectModified = 0;
    state_.generatedUnsaved = 1;
    state_.autoSaved = 0;
}

}  // namespace zelvo::wizard::ui
