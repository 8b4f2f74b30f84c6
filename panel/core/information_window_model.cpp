/*
 * Builds the memo's save text and splits incoming text into memo lines, then tells the listener.
 */
#include "panel/core/information_window_model.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace zelvo::panel {

std::string memoFileText(const std::vector<std::string>& lines) {
    std::string text;
    // For example the lines "a" and "b" give "a\r\nb\r\n", and no lines give an empty string.
    for (const std::string& line : lines) text.append(line).append("\r\n");
    return text;
}

void InformationWindowModel::setText(std::string_view text) {
    QStringList lines = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                            .split(QRegularExpression(QStringLiteral("\r?\n")));
    // The trailing empty piece left by a final line end is dropped, so "x\n" is one line.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    lines_.clear();
    for (const QString& line : lines) lines_.push_back(line.toStdString());
    tell(Change::Lines);
}

}  // namespace zelvo::panel
