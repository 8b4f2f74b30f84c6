#include "wizard/ui/header_date.h"

#include <QChar>
#include <QString>

namespace zelvo::wizard::ui {

namespace {

// Every decimal digit of any script as its digit 0-9; everything else as it stands.
QString withLatinDigits(const QString& text) {
    QString out;
    for (const char32_t c : text.toUcs4()) {
        const int digit = QChar::isDigit(c) ? QChar::digitValue(c) : -1;
        if (digit >= 0 && digit <= 9) {
            out += QChar(u'0' + digit);
        } else {
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

}  // namespace

std::string headerDate(const QLocale& locale, QDate date, TextEncoding encoding) {
    const std::string userDate = withLatinDigits(locale.toString(date, QLocale::ShortFormat)).toStdString();
    if (fitsEncoding(userDate, encoding)) return userDate;
    return date.toString(Qt::ISODate).toStdString();
}

}  // namespace zelvo::wizard::ui
