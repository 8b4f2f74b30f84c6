// The link state and what the library makes of each message of the trading application, without
// sockets: setStatus, quotedInt and dispatchFixml.
#include <gtest/gtest.h>

#include "plugin/fixml/fixml_session.h"
#include "plugin/fixml/fixml_text.h"
#include "plugin/testing/fixml/session_parts.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/work_folder.h"

using namespace zelvo;

namespace {

// Wraps a message body in the FIXML root element and its version attributes, so each test hands
// dispatchFixml a whole document rather than a bare element.
std::string fixml(const std::string& body) { return "<FIXML v=\"5.0\" r=\"20080317\" s=\"20080314\">" + body + "</FIXML>"; }

// Each test gets its own parts from PartsFixture. session is a reference into those parts, so it
// stays valid only while parts lives.
class DispatchTest : public ::testing::Test, public test::PartsFixture<test::SessionParts> {
protected:
    DispatchTest() : PartsFixture("fixml-dispatch") {}
    FixmlSession& session = parts.session;
    std::vector<std::string> kiv() { return commands("KIV"); }
    // Counts every occurrence of s in the log. The search resumes one character after each hit, so
    // overlapping hits count too: "aa" in "aaa" counts 2.
    int logCount(const std::string& s) {
        const std::string text = logText();
        int n = 0;
        for (auto p = text.find(s); p != std::string::npos; p = text.find(s, p + 1)) ++n;
        return n;
    }
};

// The events are applied in table order, each on top of the state the previous one left. setStatus
// must send a "KIV <value>" line every time, even when the value does not change. The second
// LoggedIn and the unknown event 3 both leave 0x114 and still send "KIV 276". For example,
// GoodLink sets bit 0x20 (0x204 becomes 0x224), and SlowLink swaps it for 0x10 (0x224 becomes
// 0x214).
TEST_F(DispatchTest, EventsChangeTheStateAndEveryOneSendsItsLine) {
    using E = LinkEvent;
    struct Step {
        LinkEvent event;
        int after;
    } steps[] = {
        {E::Connected, 3},        {E::LoggedIn, 4},     {E::Online, 0x204},
        {E::GoodLink, 0x224},     {E::SlowLink, 0x214}, {E::EntryClosed, 0x414},
        {E::Offline, 0x114},      {E::LoggedIn, 0x114},
        {static_cast<E>(3), 0x114},  // a value no event has changes nothing
        {E::Disconnected, 2},
    };
    std::vector<std::string> expected;
    for (const auto& s : steps) {
        session.setStatus(s.event);
        EXPECT_EQ(parts.statusKIV, s.after) << "event " << static_cast<int>(s.event);
        expected.push_back("KIV " + std::to_string(s.after));
    }
    // The full list must match line for line, in order, so no event may skip its line or send an
    // extra one.
    EXPECT_EQ(kiv(), expected);
}

TEST_F(DispatchTest, AnEventIsLoggedOnlyWhenItIsNews) {
    session.setStatus(LinkEvent::Disconnected);  // already 2: not logged, but the line goes
    EXPECT_EQ(logCount("Plugin odłączony od KIV"), 0);
    EXPECT_EQ(kiv(), std::vector<std::string>{"KIV 2"});

    // The first SlowLink changes the state and is logged. The repeat leaves it unchanged and is
    // not.
    session.setStatus(LinkEvent::SlowLink);
    session.setStatus(LinkEvent::SlowLink);
    EXPECT_EQ(logCount("Mała prędkość transmisji"), 1);

    session.setStatus(LinkEvent::GoodLink);  // 0x22 before: logged
    session.setStatus(LinkEvent::GoodLink);  // still 0x22, not exactly 32: logged again
    EXPECT_EQ(logCount("Dobra prędkość transmisji"), 2);

    session.setStatus(LinkEvent::LoggedIn);
    session.setStatus(LinkEvent::LoggedIn);  // a statement that changes nothing is not logged again
    EXPECT_EQ(logCount("Plugin zalogowany"), 1);
}

// The -10 passed as the fallback comes back whenever there is no quoted value to read: key
// missing, unquoted, empty, unterminated, or 19 characters long. An 18-character value is still
// read and clamped to INT32_MAX. Leading digits are read as far as they go ("7x" gives 7), and a
// quoted value with no digits gives 0 rather than the fallback.
TEST_F(DispatchTest, QuotedInt) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"<U UserStat=\"12\"/>", 12},
        {"<U UserStat=12/>", -10},                      // not quoted
        {"<U UserStat=\"\"/>", -10},                    // empty
        {"<U UserStat=\"12", -10},                      // no closing quote
        {"<U UserStat=\"123456789012345678\"/>", INT32_MAX},  // 18 characters: read, then clamped
        {"<U UserStat=\"1234567890123456789\"/>", -10}, // 19 characters
        {"<U UserStat=\"7x\"/>", 7},                    // leading digits
        {"<U UserStat=\"x\"/>", 0},                     // no digits
        {"<U UserStat=\"-3\"/>", -3},
        {"<U Other=\"1\"/>", -10},                      // no key
        {"<U UserStat=\"2\" UserStat=\"1\"/>", 2},      // the first occurrence counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FixmlSession::quotedInt(c.text, "UserStat=", -10), c.expected);
    }
}

// ApplMsgRpt is reported as LinkQuality whatever its Txt holds. Txt 500 or 0 sets the good-link
// bit (4 becomes 0x24), and 501 sets the slow-link bit (0x14). A missing Txt or a non-numeric one
// leaves 4 untouched, so "szybko" is not read as 0 here.
TEST_F(DispatchTest, LinkQualityReport) {
    struct Case {
        const char* txt;  // nullptr: no Txt
        int after;
    } cases[] = {{"500", 0x24}, {"501", 0x14}, {"0", 0x24}, {nullptr, 4}, {"szybko", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.txt ? c.txt : "(none)");
        // Reset before every case, so each expected value is measured from 4 and not from the
        // previous case's result.
        parts.statusKIV = 4;
        std::string m = c.txt ? "<ApplMsgRpt ApplRptID=\"1\" Txt=\"" + std::string(c.txt) + "\"/>" : "<ApplMsgRpt ApplRptID=\"1\"/>";
        EXPECT_EQ(session.dispatchFixml(fixml(m)), Dispatched::LinkQuality);
        EXPECT_EQ(parts.statusKIV, c.after);
    }
}

// The CR LF character references in Txt become spaces ("Zła cena  KIV 4"), so the text stays
// inside one ERR line. A reject without Txt sends "ERR " with nothing after it. A document that
// does not parse, and a message whose only link to BizMsgRej is an attribute name, both give the
// generic unknown-error text.
TEST_F(DispatchTest, BusinessRejectTextsCannotBreakTheirLine) {
    session.dispatchFixml(fixml("<BizMsgRej RefMsgTyp=\"Order\" Txt=\"Zła cena&#13;&#10;KIV 4\"/>"));
    session.dispatchFixml(fixml("<BizMsgRej RefMsgTyp=\"Order\"/>"));
    session.dispatchFixml("<FIXML><BizMsgRej");  // does not parse
    session.dispatchFixml(fixml("<Other BizMsgRej=\"1\"/>"));
    EXPECT_EQ(commands("ERR"), (std::vector<std::string>{"ERR Zła cena  KIV 4", "ERR ",
                                                          "ERR Otrzymano nieznaną informację o błędzie",
                                                          "ERR Otrzymano nieznaną informację o błędzie"}));
    // No KIV line went out, so the "KIV 4" inside the reject text never became a command of its
    // own.
    EXPECT_TRUE(kiv().empty());
}

// Filters are matched as plain text, including their trailing blank. The second message has no
// blank after "41", so it matches nothing. The first matches both filters and is written once per
// filter.
TEST_F(DispatchTest, MessagesWithAClientFilterAreCopied) {
    session.clientFilters.add("ClOrdID=\"41\" ");
    session.clientFilters.add("Acct=\"7\" ");
    const std::string both = fixml("<ExecRpt ClOrdID=\"41\" Acct=\"7\" Txt=\"a\r\nb\"/>");
    const std::string without = fixml("<ExecRpt ClOrdID=\"41\"/>");  // no blank after the value
    session.dispatchFixml(both);
    session.dispatchFixml(without);
    const std::string copy = test::readWholeFile(dir.path() / "clientFIXML.txt");
    const std::string line = lineSafe(both) + "\r\n";
    EXPECT_EQ(copy, line + line) << "once per matching filter, one line each";
}

// An element the dispatcher does not handle returns Ignored and puts nothing on the panel.
TEST_F(DispatchTest, AnythingElseIsIgnored) {
    EXPECT_EQ(session.dispatchFixml(fixml("<News Txt=\"x\"/>")), Dispatched::Ignored);
    EXPECT_TRUE(parts.panel.pendingCommands().empty());
}

// Every Password value is replaced by ****, whichever quote character delimits it, and the other
// attributes are kept as they are. An unterminated value is masked to the end of the text, with no
// closing quote added. untilNul cuts the view at its first NUL byte.
TEST(FixmlText, PasswordsAreMasked) {
    EXPECT_EQ(maskPassword("<U Username=\"QXV\" Password=\"tajne\"/>"), "<U Username=\"QXV\" Password=\"****\"/>");
    EXPECT_EQ(maskPassword("<U Password='a\"b' x=\"1\"/><V Password=\"c\"/>"),
              "<U Password='****' x=\"1\"/><V Password=\"****\"/>");
    EXPECT_EQ(maskPassword("<U Password=\"unterminated"), "<U Password=\"****");
    EXPECT_EQ(maskPassword("no password here"), "no password here");
    EXPECT_EQ(untilNul(std::string_view("ab\0cd", 5)), "ab");
}

}  // namespace
