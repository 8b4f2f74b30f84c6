#pragma once
// A number the user typed into one of the wizard's decimal edits, read the one way the number
// check and the settings both use: the user's own decimal separator, blanks around it ignored,
// no group separators ("1 500" and "1,500" are no numbers), finite only.
#include <QString>
#include <optional>

namespace zelvo::wizard {

std::optional<double> readDecimal(const QString& text);

}  // namespace zelvo::wizard
