// The error functions through the host's function table: the texts of the codes, reading the
// latest error, and text results in host memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "plugin/entry/module_object.h"
#include "plugin/host/function_table.h"
#include "plugin/plugin.h"
#include "plugin/testing/fake_site.h"

using namespace zelvo;

namespace {

// Builds a numeric argument record as the host passes it.
zelvo::abi::AflValue num(float v) {
    zelvo::abi::AflValue a{};
    a.type = zelvo::abi::kAflNumber;
    a.value.number = v;
    return a;
}

// Finds a handler by name by scanning all kFunctionCount entries of the exported table; an unknown
// name throws with that name, so the test fails instead of calling through a bad entry.
const zelvo::abi::FunctionTableEntry& entry(const char* name) {
    const auto* t = functionTable();
    for (int i = 0; i < zelvo::abi::kFunctionCount; ++i)
        if (std::strcmp(t[i].name, name) == 0) return t[i];
    throw std::runtime_error(name);
}

class HostCalls : public ::testing::Test {
protected:
    // Each test resets the fake host's allocation record and installs its interface in the module,
    // so text results are allocated in memory the test can inspect.
    void SetUp() override {
        test::FakeSite::instance().reset();
        auto site = test::FakeSite::instance().interface();
        thePlugin().host.set(site);
    }
    // texts a test did not free itself are freed as the host would free them
    void TearDown() override { test::FakeSite::instance().reset(); }
    // Calls kivErrorDescription with one number, checks that the text lives in a host allocation
    // of exactly its length plus the terminator, then frees it as the host would and checks that
    // the allocation is gone.
    std::string describe(float code) {
        zelvo::abi::AflValue arg = num(code);
        zelvo::abi::AflValue r = entry("kivErrorDescription").handler(1, &arg);
        EXPECT_EQ(r.type, zelvo::abi::kAflText);
        auto& site = test::FakeSite::instance();
        void* mem = const_cast<char*>(r.value.text);
        EXPECT_EQ(site.live.count(mem), 1u) << "text not in host memory";
        std::string text = r.value.text;
        EXPECT_EQ(site.live[mem], text.size() + 1);
        // the host frees a text it was handed once it has read it
        site.interface().hostFree(mem);
        EXPECT_EQ(site.live.count(mem), 0u);
        return text;
    }
};

}  // namespace

TEST_F(HostCalls, ErrorDescriptionTextsAndTruncation) {
    struct Case {
        float code;
        const char* text;
    } cases[] = {
        {-16, "Nieprawidłowy parametr zlecenia, pusty walor lub ilość=0"},
        {-16.9f, "Nieprawidłowy parametr zlecenia, pusty walor lub ilość=0"},
        {-1, "Błąd komunikacji synchronicznej"},
        {-41, "PLugin off-line"},
        {-46, "Błąd alokacji pamięci"},
        {0, "Brak opisu. Nieznany kod błędu"},
        {-44, "Brak opisu. Nieznany kod błędu"},
        {-24, "Brak opisu. Nieznany kod błędu"},
        {5, "Brak opisu. Nieznany kod błędu"},
        {std::numeric_limits<float>::quiet_NaN(), "Brak opisu. Nieznany kod błędu"},
        {1e20f, "Brak opisu. Nieznany kod błędu"},
    };
    // Codes are truncated toward zero, so -16.9 reads as -16. Zero, positive, NaN, too large and
    // unlisted negative codes all give the same fallback text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(describe(c.code), c.text);
    }
}

// kivGetError reports lastError twice without changing it, and a description call also leaves it
// at -17.
TEST_F(HostCalls, GetErrorReadsWithoutChanging) {
    thePlugin().lastError.set(-17);
    zelvo::abi::AflValue r1 = entry("kivGetError").handler(0, nullptr);
    zelvo::abi::AflValue r2 = entry("kivGetError").handler(0, nullptr);
    EXPECT_EQ(r1.type, zelvo::abi::kAflNumber);
    EXPECT_EQ(r1.value.number, -17.0f);
    EXPECT_EQ(r2.value.number, -17.0f);
    zelvo::abi::AflValue arg = num(-3);
    entry("kivErrorDescription").handler(1, &arg);
    EXPECT_EQ(thePlugin().lastError.get(), -17);
}

// kivVersion, unlike the two error readers, resets lastError to 0.
TEST_F(HostCalls, VersionAnswersAndClearsError) {
    thePlugin().lastError.set(-5);
    zelvo::abi::AflValue r = entry("kivVersion").handler(0, nullptr);
    EXPECT_EQ(r.value.number, 40000.0f);
    EXPECT_EQ(thePlugin().lastError.get(), 0);
}

// When the host allocation fails, the handler returns the number 0 rather than a text record with
// no memory behind it.
TEST_F(HostCalls, TextResultWithoutHostMemoryIsNoDanglingText) {
    test::FakeSite::instance().failAlloc = true;
    zelvo::abi::AflValue arg = num(-16);
    zelvo::abi::AflValue r = entry("kivErrorDescription").handler(1, &arg);
    EXPECT_EQ(r.type, zelvo::abi::kAflNumber);
    EXPECT_EQ(r.value.number, 0.0f);
}

// A text argument whose pointer is null is read as empty text.
TEST_F(HostCalls, NullTextArgumentIsEmptyText) {
    zelvo::abi::AflValue arg{};
    arg.type = zelvo::abi::kAflText;
    arg.value.text = nullptr;
    // a handler reading a null text must not crash: kivMode reads a ticker
    zelvo::abi::AflValue r = entry("kivMode").handler(1, &arg);
    EXPECT_EQ(r.type, zelvo::abi::kAflNumber);
}
