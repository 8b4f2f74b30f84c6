#pragma once
// The charting host's folder, as the host itself records it in the registry store, and its folder
// of custom formulas, where a formula must lie for the host to offer it.
#include <string>
#include <string_view>

namespace zelvo::platform {
class Registry;
}

namespace zelvo::wizard {

inline constexpr std::string_view kHostKey = "HKCU\\Software\\TJP\\Broker\\Defaults";
inline constexpr std::string_view kHostFolderValue = "LastGoodPath";

// The host's folder; empty when the key or the value is missing.
std::string readHostFolder(const platform::Registry& registry);

// The host's folder followed by "/Formulas/Custom" ("/Formulas/Custom" for an empty folder).
std::string hostFormulasFolder(std::string_view hostFolder);

}  // namespace zelvo::wizard
