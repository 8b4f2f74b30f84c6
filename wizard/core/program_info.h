#pragma once
// The program's name, and who the wizard names as the program's author: the header of every
// generated formula and the about box show the same text.
#include <string_view>

namespace zelvo::wizard {

// The window's caption, the caption of its messages and the name of its menu entry.
inline constexpr char kProgramName[] = "zelvoABKreator";

inline constexpr std::string_view kProgramAuthor = "zelvoABKreator";

}  // namespace zelvo::wizard
