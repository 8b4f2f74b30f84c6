/*
 * Reads and formats numbers for people in the default QLocale, refusing group separators on input
 * and omitting them on output.
 */
#include "panel/core/user_numbers.h"

#include <QLocale>
#include <QString>

#include <cmath>

namespace zelvo::panel {

std::optional<double> readUserNumber(std::string_view text) {
    QLocale locale;
    // With RejectGroupSeparator, "12 345,5" fails the ok check and gives nullopt.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value =
        locale.toDouble(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), &ok);
    // the locale also reads "inf" and "nan"
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string formatUserNumber(double value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // 'g' with precision 15 gives up to 15 significant digits; OmitGroupSeparator writes 12345.5
    // without a space.
    return locale.toString(value, 'g', 15).toStdString();
}

}  // namespace zelvo::panel
