// The library's side of the host's site: calls and their answers.
#include <gtest/gtest.h>

#include "plugin/host/host_site.h"
#include "plugin/testing/fake_site.h"

using namespace zelvo;

TEST(HostSite, WrongAnswerTypeIsNeverReadAsText) {
    auto& site = test::FakeSite::instance();
    site.reset();
    HostSite host;
    host.set(site.interface());
    // A number answer to Name keeps the number type and carries no text, even though a text was
    // expected.
    site.answerType = zelvo::abi::kAflNumber;
    site.answerNumber = 42;
    auto a = host.call("Name", {});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->type, zelvo::abi::kAflNumber);
    EXPECT_FALSE(a->text);
    site.answerType = zelvo::abi::kAflText;
    site.answerText = "ABC";
    // The text "x" is copied into host memory for the call, and the number is passed directly.
    a = host.call("Name", {HostArg::text("x"), HostArg::number(2)});
    ASSERT_TRUE(a && a->text);
    EXPECT_EQ(*a->text, "ABC");
    EXPECT_TRUE(site.live.empty()) << "argument texts are given back after the call";
    // A HostSite that was never set has no site record, so the call answers nothing.
    EXPECT_FALSE(HostSite().call("Name", {}));  // no site yet
}
