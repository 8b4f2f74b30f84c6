/*
 * A process-wide fake host for the library's host calls. `interface()` hands out a `SiteInterface`
 * whose function pointers are static members, each routed to the single `instance()`. Every call
 * is recorded with its arguments as text and answered by `responder` if one is set, otherwise by
 * the fixed answer. `alloc` and `free` track outstanding blocks in `live`. `SiteAnswers` is the
 * test's view of that one instance, and every path locks the same mutex; `reset()` returns it to
 * its starting state between tests.
 */
#include "plugin/testing/fake_site.h"

#include <cstdlib>
#include <utility>

namespace zelvo::test {

FakeSite& FakeSite::instance() {
    static FakeSite site;
    return site;
}

void FakeSite::reset() {
    std::lock_guard lock(mutex);
    calls.clear();
    // texts a test left with the host are freed here, as the host frees what it was handed
    for (const auto& [p, size] : live) std::free(p);
    live.clear();
    badFrees = 0;
    failAlloc = false;
    answerType = abi::kAflNumber;
    answerNumber = 0;
    answerText.clear();
    responder = nullptr;
}

abi::SiteInterface FakeSite::interface() {
    abi::SiteInterface s{};
    s.size = sizeof s;
    s.callAfl = &FakeSite::callAfl;
    s.hostAlloc = &FakeSite::alloc;
    s.hostFree = &FakeSite::free;
    return s;
}

abi::AflValue FakeSite::callAfl(const char* name, int argCount, abi::AflValue* args) {
    auto& self = instance();
    std::lock_guard lock(self.mutex);
    Call call{name, {}};
    // A text argument is recorded as-is, or `<null>` when its pointer is null; a number goes
    // through `std::to_string`, so 2.5 is recorded as `2.500000`.
    for (int i = 0; i < argCount; ++i) {
        if (args[i].type == abi::kAflText)
            call.args.push_back(args[i].value.text ? args[i].value.text : "<null>");
        else
            call.args.push_back(std::to_string(args[i].value.number));
    }
    self.calls.push_back(call);
    // The responder runs with `mutex` held; calling any `SiteAnswers` member from inside it would
    // lock the non-recursive mutex again and deadlock.
    if (self.responder) return self.responder(call);
    abi::AflValue v{};
    v.type = self.answerType;
    if (self.answerType == abi::kAflText)
        v.value.text = self.answerText.c_str();
    else
        v.value.number = self.answerNumber;
    return v;
}

void* FakeSite::alloc(std::size_t size) {
    auto& self = instance();
    std::lock_guard lock(self.mutex);
    // A refused allocation is not recorded, so a matching `free` of null would count as a bad
    // free.
    if (self.failAlloc) return nullptr;
    void* p = std::malloc(size);
    self.live[p] = size;
    return p;
}

void FakeSite::free(void* p) {
    auto& self = instance();
    std::lock_guard lock(self.mutex);
    // A pointer that was never handed out, or was already freed, is counted in `badFrees` and not
    // passed to `std::free`, so a double free shows up in the test instead of corrupting the heap.
    if (self.live.erase(p) == 0) {
        ++self.badFrees;
        return;
    }
    std::free(p);
}

abi::AflValue numberValue(float v) {
    abi::AflValue a{};
    a.type = abi::kAflNumber;
    a.value.number = v;
    return a;
}

abi::AflValue textValue(const char* t) {
    abi::AflValue a{};
    a.type = abi::kAflText;
    a.value.text = t;
    return a;
}

void SiteAnswers::answerByName(std::map<std::string, abi::AflValue> answers) {
    std::lock_guard lock(site().mutex);
    site().responder = [answers = std::move(answers)](const FakeSite::Call& call) {
        auto it = answers.find(call.name);
        return it == answers.end() ? numberValue(0) : it->second;
    };
}

void SiteAnswers::answerText(const std::string& text) {
    std::lock_guard lock(site().mutex);
    site().answerType = abi::kAflText;
    site().answerText = text;
}

void SiteAnswers::answerNumber(float n) {
    std::lock_guard lock(site().mutex);
    site().answerType = abi::kAflNumber;
    site().answerNumber = n;
}

std::vector<FakeSite::Call> SiteAnswers::calls() {
    std::lock_guard lock(site().mutex);
    return site().calls;
}

std::vector<std::string> SiteAnswers::callNames() {
    std::vector<std::string> names;
    for (auto& c : calls()) names.push_back(c.name);
    return names;
}

// True only when every block handed out was freed and no free was refused.
bool SiteAnswers::hostMemoryGivenBack() {
    std::lock_guard lock(site().mutex);
    return site().live.empty() && site().badFrees == 0;
}

}  // namespace zelvo::test
