#pragma once
// The date in the generated formula's header.
#include <QDate>
#include <QLocale>

#include <string>

#include "wizard/core/formula_encoding.h"

namespace zelvo::wizard::ui {

// `date` as the user writes dates (the locale's short form) with the digits 0-9 whatever digits the
// locale uses; yyyy-MM-dd when `encoding` has no place for a character of that text. The
// formula is written in its source's encoding, so a date the user never typed must never stop it.
std::string headerDate(const QLocale& locale, QDate date, TextEncoding encoding);

}  // namespace zelvo::wizard::ui
