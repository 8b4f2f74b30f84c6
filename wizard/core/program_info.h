#pragma once
// Who the wizard names as the program's author: the header of every generated formula and the
// about box show the same text.
#include <string_view>

namespace zelvo::wizard {

inline constexpr std::string_view kProgramAuthor = "zelvoABKreator";

}  // namespace zelvo::wizard
