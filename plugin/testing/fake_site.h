#pragma once
// A site interface for tests: records host calls, accounts for host memory.
#include <functional>
#include <mutex>
#include <map>
#include <string>
#include <vector>

#include "protocol/host_abi.h"

namespace zelvo::test {

struct FakeSite {
    struct Call {
        std::string name;
        std::vector<std::string> args;
    };
    static FakeSite& instance();
    void reset();
    abi::SiteInterface interface();

    std::mutex mutex;
    std::vector<Call> calls;
    std::map<void*, std::size_t> live;  // host memory given out, with its size
    int badFrees = 0;
    bool failAlloc = false;
    abi::AflType answerType = abi::kAflNumber;
    float answerNumber = 0;
    std::string answerText;
    // When set, answers every call in place of the fixed answer (per function or per thread).
    // A text it answers must outlive the call. Runs under `mutex`.
    std::function<abi::AflValue(const Call&)> responder;

private:
    static abi::AflValue callAfl(const char* name, int argCount, abi::AflValue* args);
    static void* alloc(std::size_t size);
    static void free(void* p);
};

}  // namespace zelvo::test
