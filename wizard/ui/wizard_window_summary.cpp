// The last page: the summary of the answers as the generator will read them, and the generation
// of the trading formula into the editors.
#include <QDate>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

#include "wizard/ui/colours.h"
#include "wizard/ui/header_date.h"
#include "wizard/ui/rich_edit.h"
#include "wizard/ui/wizard_window.h"

namespace zelvo::wizard::ui {

namespace {

constexpr int kHeadingRole = Qt::UserRole;

// As the user reads numbers: their decimal separator, up to 15 significant digits, no grouping.
std::string userNumber(double value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15).toStdString();
}

// Headings bold and underlined, an unknown answer bold on red.
void drawSummaryItem(QTreeWidgetItem& item, const SummaryNode& node) {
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

void WizardWindow::showSummary() {
    const SummaryShown summary = core_.summarize(userNumber);
    generateButton->setEnabled(summary.generationOpen);
    if (!generateButton->isEnabled()) exportButton->setEnabled(false);

    summaryTree->clear();
    QTreeWidgetItem* heading = nullptr;
    for (const SummaryNode& node : summary.nodes) {
        auto* item =
            node.heading || heading == nullptr ? new QTreeWidgetItem(summaryTree) : new QTreeWidgetItem(heading);
        item->setText(0, QString::fromStdString(node.text));
        item->setData(0, kHeadingRole, node.heading);
        drawSummaryItem(*item, node);
        if (node.heading) heading = item;
    }
    summaryTree->expandAll();
}

void WizardWindow::generateFormula() {
    const platform::LocalTime now = modules_.clock.localNow();
    const std::string today =
        headerDate(QLocale(), QDate(now.year, now.month, now.day), core_.state().sourceEncoding);
    const GenerationShown generation = core_.generate(today);
    generatedEditor->showDocument(core_.generated());
    notesEditor->showNotes(generation.notes);
    editorTabs->setCurrentIndex(2);
    if (!generation.succeeded) return;
    generateButton->setEnabled(false);
    saveFormulaButton->setEnabled(true);
    exportButton->setEnabled(true);
}

}  // namespace zelvo::wizard::ui
