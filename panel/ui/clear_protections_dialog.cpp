/*
 * Modal dialog that lists instruments with a check box each and sends one message per ticked one.
 * Each non-spontaneous show rebuilds the table from protectionRows(rows_) and keeps those names in
 * listed_, so table row i is always listed_[i]. clearTicked reads one ticked flag per table row in
 * the same order and hands both vectors to resetProtectionMessages. Every message that call
 * returns goes through send_, then the dialog accepts. Cancel only rejects, sending nothing.
 */
#include "panel/ui/clear_protections_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "panel/core/clear_protections.h"
#include "panel/ui/window_placement.h"

namespace zelvo::panel {

ClearProtectionsDialog::ClearProtectionsDialog(const InstrumentRows& rows, Send send, QWidget* parent)
    : QDialog(parent), rows_(rows), send_(std::move(send)) {
    setObjectName(QStringLiteral("fmSecurity"));
    setWindowTitle(QString::fromUtf8(kClearProtectionsCaption));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* prompt = new QLabel(QStringLiteral("Zaznacz walory do usunięcia zabezpieczeń:"), this);
    prompt->setObjectName(QStringLiteral("Label1"));
    instrumentList = new QTableWidget(0, 1, this);
    instrumentList->setObjectName(QStringLiteral("lvAktywne"));
    instrumentList->setHorizontalHeaderLabels({QStringLiteral("Nazwa")});
    instrumentList->horizontalHeader()->setStretchLastSection(true);
    instrumentList->horizontalHeader()->setSectionsClickable(false);
    instrumentList->verticalHeader()->hide();
    instrumentList->setShowGrid(true);
    instrumentList->setSelectionBehavior(QAbstractItemView::SelectRows);
    instrumentList->setSelectionMode(QAbstractItemView::SingleSelection);
    instrumentList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    prompt->setBuddy(instrumentList);

    clearButton = new QPushButton(QStringLiteral("&Wyczyść zabezpieczenia"), this);
    clearButton->setObjectName(QStringLiteral("Button1"));
    connect(clearButton, &QPushButton::clicked, this, [this] { clearTicked(); });
    cancelButton = new QPushButton(QStringLiteral("&Anuluj"), this);
    cancelButton->setObjectName(QStringLiteral("Button2"));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clearButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(instrumentList, 1);
    layout->addLayout(buttons);
    // a fixed-size window, as designed or wider where the font needs it for the label or the buttons
    setFixedSize(QSize(260, 300).expandedTo(minimumSizeHint()));
}

void ClearProtectionsDialog::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, not from show(), so only a real opening
    // relists the rows (dropping earlier ticks) and may centre the dialog.
    if (!event->spontaneous()) {
        listInstruments();
        centreFirstTime(*this, placed_);
    }
    QDialog::showEvent(event);
}

void ClearProtectionsDialog::listInstruments() {
    listed_ = protectionRows(rows_);
    // Clearing to zero rows first discards the old items, so every row starts with a fresh
    // unchecked item even when the count is unchanged.
    instrumentList->setRowCount(0);
    instrumentList->setRowCount(static_cast<int>(listed_.size()));
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        auto* item = new QTableWidgetItem(QString::fromStdString(listed_[i]));
        // Selectable and checkable but not editable, so the user can only tick a name, not change
        // it.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        instrumentList->setItem(static_cast<int>(i), 0, item);
    }
}

void ClearProtectionsDialog::clearTicked() {
    std::vector<bool> ticked;
    for (int row = 0; row < instrumentList->rowCount(); ++row)
        ticked.push_back(instrumentList->item(row, 0)->checkState() == Qt::Checked);
    // ticked has exactly one entry per listed_ name, in the same order.
    for (const std::string& message : resetProtectionMessages(listed_, ticked)) send_(message);
    // Closes with accept whether or not any message was sent.
    accept();
}

}  // namespace zelvo::panel
