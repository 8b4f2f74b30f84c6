/*
 * Connects the library's plain C calls to the one live HostSite through an atomic pointer set by
 * the constructor and cleared by the destructor. callAfl finds the calling formula thread's chart
 * and hands the call to callHostFunction with the site as its HostNotices. hostAlloc and hostFree
 * go through HostMemory, whose verdicts become counted faults. takeResult formats a handler's
 * answer and frees a text result that the host now owns. Every line goes out through say, behind
 * the thread's prefix.
 */
#include "standins/host/host_site.h"

#include <stdexcept>

#include "standins/host/formula_thread.h"
#include "standins/host/value_format.h"

namespace zelvo::host {
namespace {

// The library's calls carry no context, so the C entries find the live site here.
std::atomic<HostSite*> activeSite{nullptr};

abi::AflValue callAflEntry(const char* name, int argCount, abi::AflValue* args) {
    HostSite* site = activeSite.load();
    // Without a live site the call is answered with 0.
    if (!site) return aflNumber(0);
    return site->callAfl(name, argCount, args);
}

void* hostAllocEntry(std::size_t size) {
    HostSite* site = activeSite.load();
    return site ? site->hostAlloc(size) : nullptr;
}

void hostFreeEntry(void* memory) {
    if (HostSite* site = activeSite.load()) site->hostFree(memory);
}

// The chart of a thread that is no formula thread: nothing named.
const ChartContext noChart{};

}  // namespace

HostSite::HostSite(LineOutput& output, platform::Clock& clock) : output_(output), clock_(clock) {
    // The size field carries the full record size so the library can check which layout it got.
    site_.size = static_cast<std::int32_t>(sizeof(abi::SiteInterface));
    site_.callAfl = &callAflEntry;
    site_.hostAlloc = &hostAllocEntry;
    site_.hostFree = &hostFreeEntry;
    HostSite* expected = nullptr;
    // A second site fails here instead of taking over the entries the library already holds.
    if (!activeSite.compare_exchange_strong(expected, this)) {
        throw std::logic_error("only one HostSite may live at a time");
    }
}

// From here on the C entries answer 0, hand out null and free nothing.
HostSite::~HostSite() { activeSite.store(nullptr); }

abi::AflValue HostSite::callAfl(const char* name, int argCount, abi::AflValue* args) {
    if (!name) {
        fault("callAfl without a function name");
        return aflNumber(0);
    }
    FormulaThread* thread = currentFormulaThread();
    // The call is still answered, against an empty chart, but counted as a fault.
    if (!thread) fault(std::string("callAfl(") + name + ") from a thread that is no formula thread");
    const ChartContext& chart = thread ? thread->chart : noChart;
    return callHostFunction(name, argCount, args, chart, clock_, *this);
}

void* HostSite::hostAlloc(std::size_t size) { return memory_.allocate(size); }

void HostSite::hostFree(void* memory) {
    switch (memory_.release(memory)) {
    case HostMemory::FreeResult::Freed:
    case HostMemory::FreeResult::Null:
        return;
    case HostMemory::FreeResult::DoubleFree:
        fault("hostFree of a block that was freed before (double free)");
        return;
    case HostMemory::FreeResult::NotOurs:
        fault("hostFree of memory that hostAlloc did not hand out");
        return;
    }
}

std::string HostSite::takeResult(const abi::AflValue& result, std::string_view function) {
    const std::string name(function);
    // A number involves no memory, so nothing is freed.
    if (result.type == abi::kAflNumber) return formatNumber(result.value.number);
    if (result.type != abi::kAflText) {
        fault("result of " + name + " has type " + std::to_string(result.type) +
              ", neither a number (1) nor a text (3)");
        return "<type " + std::to_string(result.type) + ">";
    }
    const char* text = result.value.text;
    if (!text) {
        fault("text result of " + name + " is a null pointer");
        return "<null text>";
    }
    // Only a live block is read: anything else may point at freed or foreign memory.
    if (!memory_.isLive(text)) {
        // A pointer that is not live is freed by nothing here; release only tells whether the
        // address was handed out and given back before.
        auto outcome = memory_.release(const_cast<char*>(text));
        if (outcome == HostMemory::FreeResult::DoubleFree) {
            fault("text result of " + name + " was freed before the host got it");
            return "<freed text>";
        }
        fault("text result of " + name + " was not obtained from hostAlloc");
        return quoteText(text);
    }
    std::string shown = quoteText(text);
    // The text is quoted into a copy first, then its block is given back.
    memory_.release(const_cast<char*>(text));
    return shown;
}

void HostSite::say(Stream stream, std::string_view text) {
    output_.writeLine(stream, threadLinePrefix() + std::string(text));
}

void HostSite::fault(std::string_view text) {
    faults_.fetch_add(1);
    say(Stream::Err, "afl-host: fault: " + std::string(text));
}

void HostSite::reportUnfreed() {
    auto usage = memory_.live();
    // Nothing is written when every block was given back.
    if (usage.blocks == 0) return;
    output_.writeLine(Stream::Err, "afl-host: note: " + std::to_string(usage.blocks) +
                                       " block(s) of " + std::to_string(usage.bytes) +
                                       " byte(s) from hostAlloc were never freed");
}

void HostSite::trace(std::string_view text) { say(Stream::Out, "TRACE: " + std::string(text)); }

void HostSite::warning(std::string_view text) { say(Stream::Err, "afl-host: warning: " + std::string(text)); }

}  // namespace zelvo::host
