// A small plug-in the host's end-to-end tests load in place of the real library. Built in
// variants: TEST_PLUGIN_DESCRIPTION_SIZE and TEST_PLUGIN_TYPE change its description,
// TEST_PLUGIN_WITHOUT_INIT leaves the Init export out.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "protocol/host_abi.h"

#ifndef TEST_PLUGIN_DESCRIPTION_SIZE
// Builds that define neither macro report a description size of 152 and type 1.
#define TEST_PLUGIN_DESCRIPTION_SIZE 152
#endif
#ifndef TEST_PLUGIN_TYPE
#define TEST_PLUGIN_TYPE 1
#endif

using namespace zelvo::abi;

namespace {

// The host's interface, copied in by SetSiteInterface. Until then its function pointers are null,
// and every host call below goes through it.
SiteInterface site{};
// Counts Init calls, which tpInitCalls reports.
int initCalls = 0;
// The defaults of tpOrder's two optional numbers.
const float defaults[2] = {7.0f, 9.5f};
// This text is not host memory: tpStaticText returns it as a result, and tpForeignFree hands it to
// hostFree.
char staticText[] = "static";

AflValue number(float v) {
    AflValue r{};
    r.type = kAflNumber;
    r.value.number = v;
    return r;
}

// Copies the text with its terminator into a hostAlloc block, which the handler or the host's
// takeResult must free.
char* hostCopy(const std::string& s) {
    auto* p = static_cast<char*>(site.hostAlloc(s.size() + 1));
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

AflValue text(const std::string& s) {
    AflValue r{};
    r.type = kAflText;
    r.value.text = hostCopy(s);
    return r;
}

std::string show(float v) {
    char buf[32];
    // Nine significant digits are enough to tell every float apart.
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

AflValue host(const char* name) { return site.callAfl(name, 0, nullptr); }

// A host call with one text argument, obtained from the host and given back after the call.
AflValue hostWithText(const char* name, const std::string& arg) {
    AflValue a{};
    a.type = kAflText;
    char* copy = hostCopy(arg);
    a.value.text = copy;
    AflValue r = site.callAfl(name, 1, &a);
    // The copy is freed only after callAfl returns, because the host reads it during the call.
    site.hostFree(copy);
    return r;
}

void note(const char* event) {
    // The file in the working folder is opened, appended to and closed on each event, one line per
    // event.
    std::ofstream("host_test_plugin.events", std::ios::app) << event << "\n";
}

AflValue tpVersion(int, AflValue*) { return number(40000); }
AflValue tpEcho(int, AflValue* a) { return text(a[0].value.text); }
// Shows the arguments as the handler got them, in table order.
AflValue tpOrder(int n, AflValue* a) {
    // If the host fills defaults as buildArguments does, tpOrder("A", "B", 1, 2) gets n = 6 and
    // gives "6:A|B|1|2|7|9.5".
    std::string s = std::to_string(n) + ":" + a[0].value.text + "|" + a[1].value.text;
    for (int i = 2; i < n; ++i) s.append("|").append(show(a[i].value.number));
    return text(s);
}
AflValue tpName(int, AflValue*) { return text(host("Name").value.text); }
AflValue tpChart(int, AflValue*) {
    // LastValue gets both values, the DateNum answer and 1, while Interval gets only lastArgs + 1,
    // the 1.
    AflValue lastArgs[2] = {host("DateNum"), number(1)};
    AflValue lastDate = site.callAfl("LastValue", 2, lastArgs);
    return text("interval=" + show(site.callAfl("Interval", 1, lastArgs + 1).value.number) +
                " date=" + show(lastDate.value.number) + " time=" + show(host("TimeNum").value.number) +
                " id=" + show(host("GetChartID").value.number) +
                " action=" + show(hostWithText("Status", "action").value.number) +
                " stocknum=" + show(hostWithText("Status", "stocknum").value.number));
}
// As the library traces: the text copied into host memory and not freed.
AflValue tpTrace(int, AflValue* a) {
    AflValue arg{};
    arg.type = kAflText;
    arg.value.text = hostCopy(a[0].value.text);
    // _TRACE's answer is ignored, and this handler always returns 0.
    site.callAfl("_TRACE", 1, &arg);
    return number(0);
}
AflValue tpDoubleFree(int, AflValue*) {
    void* p = site.hostAlloc(16);
    site.hostFree(p);
    // A second free of the same block reaches the host's double-free check.
    site.hostFree(p);
    return number(1);
}
AflValue tpForeignFree(int, AflValue*) {
    site.hostFree(staticText);
    return number(2);
}
AflValue tpStaticText(int, AflValue*) {
    AflValue r{};
    r.type = kAflText;
    r.value.text = staticText;
    return r;
}
// The host's zero answer to the unknown name is passed straight back as the result.
AflValue tpUnknownHost(int, AflValue*) { return host("NoSuchHostFunction"); }
AflValue tpCwd(int, AflValue*) {
    char buf[4096];
    // Gives "?" when the working folder cannot be read into the buffer.
    return text(::getcwd(buf, sizeof buf) ? buf : "?");
}
AflValue tpInitCalls(int, AflValue*) { return number(float(initCalls)); }
// 1, 2, 3 ... one more on every call.
AflValue tpCount(int, AflValue*) {
    // The counter is shared by every thread and call, and the pre-increment makes the first call
    // answer 1.
    static std::atomic<int> calls{0};
    return number(float(++calls));
}
AflValue tpSleep(int, AflValue* a) {
    // The argument, truncated to whole milliseconds, is how long it sleeps, and it is also the
    // answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(int(a[0].value.number)));
    return number(a[0].value.number);
}
// Asks the host from a thread of the plug-in's own, which the host does not allow.
AflValue tpForeignThread(int, AflValue*) {
    float got = -1;
    // The join makes sure got is written before it is read, and the host answers this unregistered
    // thread from its default chart.
    std::thread([&got] { got = host("Interval").value.number; }).join();
    return number(got);
}

// There are 15 entries. tpOrder takes 2 texts, 2 numbers and 2 optional numbers, tpEcho and
// tpTrace take one text, and tpSleep takes one number.
const FunctionTableEntry table[] = {
    {"tpVersion", tpVersion, 0, 0, 0, 0, {}, nullptr},
    {"tpEcho", tpEcho, 0, 1, 0, 0, {}, nullptr},
    {"tpOrder", tpOrder, 0, 2, 2, 2, {}, defaults},
    {"tpName", tpName, 0, 0, 0, 0, {}, nullptr},
    {"tpChart", tpChart, 0, 0, 0, 0, {}, nullptr},
    {"tpTrace", tpTrace, 0, 1, 0, 0, {}, nullptr},
    {"tpDoubleFree", tpDoubleFree, 0, 0, 0, 0, {}, nullptr},
    {"tpForeignFree", tpForeignFree, 0, 0, 0, 0, {}, nullptr},
    {"tpStaticText", tpStaticText, 0, 0, 0, 0, {}, nullptr},
    {"tpUnknownHost", tpUnknownHost, 0, 0, 0, 0, {}, nullptr},
    {"tpCwd", tpCwd, 0, 0, 0, 0, {}, nullptr},
    {"tpInitCalls", tpInitCalls, 0, 0, 0, 0, {}, nullptr},
    {"tpCount", tpCount, 0, 0, 0, 0, {}, nullptr},
    {"tpSleep", tpSleep, 0, 0, 1, 0, {}, nullptr},
    {"tpForeignThread", tpForeignThread, 0, 0, 0, 0, {}, nullptr},
};

}  // namespace

#define TEST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

TEST_PLUGIN_EXPORT std::int32_t GetPluginInfo(PluginDescription* d) {
    // The whole description is zeroed first, so every field left unset reads as 0 and the name
    // buffers end with terminators.
    std::memset(d, 0, sizeof *d);
    d->size = TEST_PLUGIN_DESCRIPTION_SIZE;
    d->type = TEST_PLUGIN_TYPE;
    d->version = 1;
    std::strcpy(d->name, "host test plug-in");
    std::strcpy(d->vendor, "zelvo tests");
    return 1;
}

TEST_PLUGIN_EXPORT std::int32_t SetSiteInterface(const SiteInterface* s) {
    // Copies sizeof site bytes, so s must point to at least that many.
    std::memcpy(&site, s, sizeof site);
    return 1;
}

TEST_PLUGIN_EXPORT std::int32_t GetFunctionTable(const FunctionTableEntry** t) {
    *t = table;
    // Hands out the static table, valid for the plug-in's lifetime, and returns its entry count of
    // 15.
    return static_cast<std::int32_t>(sizeof table / sizeof table[0]);
}

#ifndef TEST_PLUGIN_WITHOUT_INIT
TEST_PLUGIN_EXPORT std::int32_t Init() {
    // Each Init call bumps the counter and appends "init" to the event file.
    ++initCalls;
    note("init");
    return 1;
}
#endif

TEST_PLUGIN_EXPORT std::int32_t Release() {
    // Release only notes the event, and no counter records it.
    note("release");
    return 1;
}
