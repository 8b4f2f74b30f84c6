#pragma once
// An environment variable set (or unset, for nullptr) for a scope's length, then as it was.
#include <cstdlib>
#include <optional>
#include <string>

namespace zelvo::test {

class EnvValue {
public:
    EnvValue(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        set(value);
    }
    ~EnvValue() { set(saved_ ? saved_->c_str() : nullptr); }
    EnvValue(const EnvValue&) = delete;
    EnvValue& operator=(const EnvValue&) = delete;

private:
    void set(const char* value) {
        if (value) {
            ::setenv(name_.c_str(), value, 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> saved_;
};

}  // namespace zelvo::test
