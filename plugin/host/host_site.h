#pragma once
// The library's side of the host's site interface: a copy of the record the host handed over,
// and safe wrappers for the three entries we call.
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/log/trace_output.h"
#include "protocol/host_abi.h"

namespace zelvo {

// One argument of a host call, built by us.
struct HostArg {
    static HostArg number(float v) { return {false, v, {}}; }
    static HostArg text(std::string v) { return {true, 0.0f, std::move(v)}; }
    bool isText;
    float num;
    std::string str;
};

// What a host call answered, copied out of the host's record.
struct HostAnswer {
    abi::AflType type = abi::kAflNumber;
    float number = 0.0f;
    std::optional<std::string> text;  // set only for a text answer with a non-null pointer
};

class HostSite : public TraceOutput {
public:
    void set(const abi::SiteInterface& site);
    bool ready() const;

    // Calls a host AFL function by name. Text arguments are copied into host memory for the call
    // and given back right after it. No answer when the site is not set.
    std::optional<HostAnswer> call(std::string_view name, const std::vector<HostArg>& args) const;

    // Host memory holding `text` and its NUL, or nullptr when the host has none to give.
    char* allocText(std::string_view text) const;

    // The host's _TRACE with the text.
    void trace(std::string_view text) const override;

private:
    mutable std::mutex mutex_;  // guards the copy only; never held across a host call
    abi::SiteInterface site_{};
    bool set_ = false;
};

}  // namespace zelvo
