/*
 * Holds the single Plugin as a function-local static, built on first call.
 */
#include "plugin/entry/module_object.h"

#include "plugin/plugin.h"

namespace zelvo {

Plugin& thePlugin() {
    static Plugin plugin;
    return plugin;
}

}  // namespace zelvo
