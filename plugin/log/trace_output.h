#pragma once
// Where the log writes order details while the trace flag is set: the host's trace output. The
// host's site is the one implementation; Plugin wires it.
#include <string_view>

namespace zelvo {

class TraceOutput {
public:
    // Hands the text to the host's trace output; nothing when the host gave no site.
    virtual void trace(std::string_view text) const = 0;

protected:
    ~TraceOutput() = default;
};

}  // namespace zelvo
