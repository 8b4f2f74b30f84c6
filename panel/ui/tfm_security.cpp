/*
 * A modal dialog that lists the names protectionRows derives from the shared instrument rows, each
 * with an unticked check box. The user ticks some, and the clear button turns the ticks into
 * messages through resetProtectionMessages and hands each one to the send callback. The list is
 * rebuilt into listed_ on every show the program makes, and Button1Click pairs it with the table's
 * rows by index. Cancel rejects the dialog and sends nothing.
 */
#include "panel/ui/tfm_security.h"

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

TfmSecurity::TfmSecurity(const InstrumentRows& rows, Send send, QWidget* parent)
    : QDialog(parent), rows_(rows), send_(std::move(send)) {
    setObjectName(QStringLiteral("fmSecurity"));
    setWindowTitle(QString::fromUtf8(kSecurityCaption));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* Label1 = new QLabel(QStringLiteral("Zaznacz walory do usunięcia zabezpieczeń:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lvAktywne = new QTableWidget(0, 1, this);
    lvAktywne->setObjectName(QStringLiteral("lvAktywne"));
    lvAktywne->setHorizontalHeaderLabels({QStringLiteral("Nazwa")});
    lvAktywne->horizontalHeader()->setStretchLastSection(true);
    lvAktywne->horizontalHeader()->setSectionsClickable(false);
    lvAktywne->verticalHeader()->hide();
    lvAktywne->setShowGrid(true);
    lvAktywne->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvAktywne->setSelectionMode(QAbstractItemView::SingleSelection);
    lvAktywne->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Label1->setBuddy(lvAktywne);

    Button1 = new QPushButton(QStringLiteral("&Wyczyść zabezpieczenia"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Button2 = new QPushButton(QStringLiteral("&Anuluj"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lvAktywne, 1);
    layout->addLayout(buttons);
    // a fixed-size window, as designed or wider where the font needs it for the label or the buttons
    setFixedSize(QSize(260, 300).expandedTo(minimumSizeHint()));
}

void TfmSecurity::showEvent(QShowEvent* event) {
    // Shows the program makes rebuild the list and place the window; spontaneous ones come from
    // the window system, such as a restore, and leave the ticks as they were.
    if (!event->spontaneous()) {
        FormShow();
        centreFirstTime(*this, placed_);
    }
    QDialog::showEvent(event);
}

void TfmSecurity::FormShow() {
    // listed_ keeps the names in row order; Button1Click relies on row i of the table holding
    // listed_[i].
    listed_ = protectionRows(rows_);
    // Dropping to zero rows first discards the old items, so every row gets a fresh, unticked
    // item.
    lvAktywne->setRowCount(0);
    lvAktywne->setRowCount(static_cast<int>(listed_.size()));
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        auto* item = new QTableWidgetItem(QString::fromStdString(listed_[i]));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        lvAktywne->setItem(static_cast<int>(i), 0, item);
    }
}

void TfmSecurity::Button1Click() {
    // One flag per table row, in row order, so ticked[i] refers to listed_[i].
    std::vector<bool> ticked;
    for (int row = 0; row < lvAktywne->rowCount(); ++row)
        ticked.push_back(lvAktywne->item(row, 0)->checkState() == Qt::Checked);
    for (const std::string& message : resetProtectionMessages(listed_, ticked)) send_(message);
    // The dialog closes only after every message has been handed to send_.
    accept();
}

}  // namespace zelvo::panel
