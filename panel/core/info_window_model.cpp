/*
 * Splits the text into lines at LF or CR LF and stores them in the model.
 */
#include "panel/core/info_window_model.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace zelvo::panel {

void InfoWindowModel::setText(std::string_view text) {
    QStringList lines = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                            .split(QRegularExpression(QStringLiteral("\r?\n")));
    // For example "a\r\nb\r\n" splits into "a", "b", "" and keeps two lines, while an empty text
    // keeps none.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    lines_.clear();
    for (const QString& line : lines) lines_.push_back(line.toStdString());
    tell(Change::Lines);
}

}  // namespace zelvo::panel
