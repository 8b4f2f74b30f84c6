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

// Host values for the site's answers.
abi::AflValue numberValue(float v);
abi::AflValue textValue(const char* t);

// What the fake site answers the library's host calls, as a test sets it, and what was called.
struct SiteAnswers {
    static FakeSite& site() { return FakeSite::instance(); }

    // Answers by function name; a name not listed answers the number 0.
    void answerByName(std::map<std::string, abi::AflValue> answers);
    // The same text, or number, to every call.
    void answerText(const std::string& text);
    void answerNumber(float n);
    std::vector<FakeSite::Call> calls();
    std::vector<std::string> callNames();
    // Every text handed to the host for a call was given back, each once.
    bool hostMemoryGivenBack();
};

}  // namespace zelvo::test
