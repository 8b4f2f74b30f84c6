#include "wizard/ui/decimal_input.h"

#include <QLocale>
#include <cmath>

namespace zelvo::wizard {

std::optional<double> readDecimal(const QString& text) {
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    // "inf" or "nan" would reach the formula as a word the host does not know
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace zelvo::wizard
