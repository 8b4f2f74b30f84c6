#pragma once
// The library's one module object: what the exports and the function table's handlers work on.
namespace zelvo {

class Plugin;

// Built on first use; destroyed when the library is unloaded.
Plugin& thePlugin();

}  // namespace zelvo
