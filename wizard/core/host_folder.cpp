/*
 * Looks up the host's folder in the registry store, empty when it is absent, and derives the
 * custom formulas folder from it by plain string concatenation.
 */
#include "wizard/core/host_folder.h"

#include "platform/registry.h"

namespace zelvo::wizard {

std::string readHostFolder(const platform::Registry& registry) {
    return registry.getString(kHostKey, kHostFolderValue).value_or(std::string());
}

std::string hostFormulasFolder(std::string_view hostFolder) {
    return std::string(hostFolder) + "/Formulas/Custom";
}

}  // namespace zelvo::wizard
