/*
 * Builds the view report's text by reading the panel's widgets, found by object name, and its core
 * state. viewReport writes the main window, the other windows and the log lines in that order, and
 * only when a main window exists. The action lines always come last. Every line is made by line,
 * and every widget text passes through text first, so a field can never add a tab or a line break
 * to the format.
 */
#include "examples/panel-driver/view_report.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTextBlock>

#include <cstdio>

#include "common/radio_group.h"
#include "panel/core/order_look.h"
#include "panel/core/panel_colours.h"
#include "panel/core/trading_mode.h"
#include "panel/ui/instrument_list_model.h"
#include "panel/ui/panel_program.h"

namespace zelvo::driver {

namespace {

constexpr int kLogLines = 10;

// Fields are joined by tabs, with a newline at the end. For example, {"mode", "Auto"} gives
// "mode\tAuto\n".
void line(std::string& out, std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& field : fields) {
        if (!first) out += '\t';
        out += field;
        first = false;
    }
    out += '\n';
}

// Tab, CR and LF become spaces. The bytes of UTF-8 multi-byte characters never equal these, so the
// other characters stay intact.
std::string text(const QString& s) {
    std::string t = s.toStdString();
    for (char& c : t) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return t;
}

std::string styleName(panel::FontStyle style) {
    switch (style) {
    case panel::FontStyle::Bold: return "bold";
    case panel::FontStyle::Italic: return "italic";
    // Any style other than bold or italic is reported as plain.
    default: return "plain";
    }
}

template <typename T>
T* named(const QObject* parent, const char* name) {
    return parent == nullptr ? nullptr : parent->findChild<T*>(QString::fromLatin1(name));
}

void mainWindow(std::string& out, const panel::MainWindow& main, const panel::PanelCore& core) {
    line(out, {"caption", text(main.windowTitle())});
    std::string mode;
    if (const auto* modeGroup = named<common::RadioGroup>(&main, "rgAuto")) {
        const int chosen = modeGroup->itemIndex();
        // When no item is chosen, for example an index of -1, the mode field stays empty but the
        // line is still written.
        if (chosen >= 0 && chosen < modeGroup->count())
            mode = text(modeGroup->item(chosen)->text().remove(QLatin1Char('&')));
    }
    line(out, {"mode", mode});

    if (const auto* instrumentList = named<QTableView>(&main, "lvAktywne")) {
        const auto* rows = qobject_cast<const panel::InstrumentListModel*>(instrumentList->model());
        for (int r = 0; rows != nullptr && r < rows->rowCount(); ++r) {
            // drawn by the list's delegate from the row's look
            const panel::RowLook look = panel::rowLook(rows->rows().at(static_cast<std::size_t>(r)), rows->tradingMode());
            // Columns 0 and 1 give the name and the quantity text. The tick comes from column 0's
            // check state.
            line(out, {"instrument", text(rows->index(r, 0).data().toString()), text(rows->index(r, 1).data().toString()),
                       rows->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? "ticked" : "-",
                       look.bold ? "bold" : "-", look.italic ? "italic" : "-", colourName(look.colour)});
        }
    }

    if (const auto* orderBox = named<QComboBox>(&main, "cmbOrder")) {
        const panel::PanelOrderList& orders = core.state().orders;
        for (int i = 0; i < orderBox->count(); ++i) {
            const std::size_t order = orderBox->itemData(i).toULongLong();
            // drawn by the box's delegate from the order's look
            std::string icon = "-", style = "-", colour = "-";
            // An item whose stored order index is out of range is reported with "-" for icon,
            // style and colour.
            if (order < orders.count()) {
                const panel::OrderLook look = panel::orderLook(orders.at(order));
                icon = std::to_string(look.icon);
                style = styleName(look.style);
                colour = colourName(look.colour);
            }
            line(out, {"order", text(orderBox->itemText(i)), icon, style, colour,
                       i == orderBox->currentIndex() ? "selected" : "-"});
        }
    }
}

void otherWindows(std::string& out, const panel::PanelProgram& program) {
    if (const auto* accountList = named<QTableView>(program.accountsWindow(), "lvKonta")) {
        const QAbstractItemModel* rows = accountList->model();
        // Columns 0 to 3 of the account list give one line per account.
        for (int r = 0; r < rows->rowCount(); ++r) {
            line(out, {"account", text(rows->index(r, 0).data().toString()), text(rows->index(r, 1).data().toString()),
                       text(rows->index(r, 2).data().toString()), text(rows->index(r, 3).data().toString())});
        }
    }
    if (const auto* statusLabel = named<QLabel>(program.manualOrderWindow(), "lbStatus")) {
        const QColor c = statusLabel->palette().color(QPalette::WindowText);
        // The status label's text colour comes from its palette. Its alpha byte is masked off
        // before naming.
        line(out, {"manual", text(statusLabel->text()), colourName(c.rgb() & 0xFFFFFFu)});
    }
    // No alert line is written when there is no alert window. A missing info label gives an empty
    // text field.
    if (const panel::AlertWindow* alert = program.alertWindow()) {
        const auto* info = named<QLabel>(alert, "info");
        line(out, {"alert", alert->isVisible() ? "shown" : "hidden", info != nullptr ? text(info->text()) : ""});
    }
}

void logLines(std::string& out, const panel::MainWindow& main) {
    const auto* memo = named<QPlainTextEdit>(&main, "Memo1");
    if (memo == nullptr) return;
    int n = 0;
    // These are the first ten blocks from the top of the memo, not its last ten.
    for (QTextBlock block = memo->document()->begin(); block.isValid() && n < kLogLines; block = block.next(), ++n) {
        line(out, {"log", text(block.text())});
    }
}

}  // namespace

std::string colourName(unsigned rgb) {
    // Only the low 24 bits count, so 0xFF000000 | 0x123456 names the same colour as 0x123456.
    switch (rgb & 0xFFFFFFu) {
    case panel::kBlack: return "black";
    case panel::kGreen: return "green";
    case panel::kRed: return "red";
    case panel::kGrey: return "grey";
    case panel::kSilver: return "silver";
    default: {
        char hex[8];
        // The buffer holds '#', six hex digits and the terminating NUL. For example, 0x123456
        // becomes "#123456".
        std::snprintf(hex, sizeof hex, "#%06x", rgb & 0xFFFFFFu);
        return hex;
    }
    }
}

std::string viewReport(const panel::PanelProgram& program, const std::vector<ActionState>& actions) {
    std::string out;
    // Without a main window, the report holds only the action lines.
    if (const panel::MainWindow* main = program.mainWindow()) {
        mainWindow(out, *main, *program.core());
        otherWindows(out, program);
        logLines(out, *main);
    }
    for (const ActionState& action : actions) line(out, {"action", action.text, action.state});
    return out;
}

}  // namespace zelvo::driver
