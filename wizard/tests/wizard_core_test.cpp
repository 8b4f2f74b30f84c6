// The wizard's steps without its window: loading a source (accepted, refused with its notes, or
// nothing read), and opening a project (the stored answers put in with their rules, the pages the
// answers really complete, and what a file that is no project, a refused source or one that
// cannot be read leave behind).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "testsupport/temp_dir.h"
#include "wizard/core/project_file.h"
#include "wizard/core/step_texts.h"
#include "wizard/core/wizard_core.h"
#include "wizard/tests/page_user.h"
#include "wizard/tests/sources.h"
#include "wizard/tests/test_files.h"

namespace zelvo::wizard::test {
namespace {

namespace fs = std::filesystem;

std::string write(const std::string& name, const std::string& content) {
    const fs::path path = zelvo::test::workDir() / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

std::string inWork(const std::string& name) { return (zelvo::test::workDir() / name).string(); }


std::vector<int> pageFlags(const WizardState& state) {
    return {state.pageComplete.begin(), state.pageComplete.begin() + kStepCount};
}

TEST(LoadSource, AcceptedOrRefusedWithItsNotes) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> refusal;  // the middle of the notes; empty: accepted
    };
    const Case cases[] = {
        {"lower-case buy in a comment defines Buy", "// buy when it rises\r\nSell = C < O;\r\n", {}},
        {"... and no BUY note appears beside a call", "// buy when it rises\r\nSell = C < O;\r\nkivCash(\"\");\r\n",
         {"   kivCash"}},
        {"BuyPrice alone is no Buy, and without a call it is accepted", "BuyPrice = C;\r\nSell = 0;\r\n", {}},
        {"BuyPrice alone is no Buy", "BuyPrice = C;\r\nSell = 0;\r\nkivCash(\"\");\r\n",
         {"W oryginalnym kodzie AFL brakuje definicji sygnału BUY!", "   kivCash"}},
        {"neither Buy nor Sell", "x = kivVersion();\r\n",
         {"W oryginalnym kodzie AFL brakuje definicji sygnału BUY!",
          "W oryginalnym kodzie AFL brakuje definicji sygnału SELL!", "   kivVersion"}},
        {"kivBuy in a comment", "Buy = C > O;\r\nSell = C < O;\r\n// kivBuy(\"\", \"\", 1, 0);\r\n/* kivSell */\r\n", {}},
        {"kivBuy in code", "Buy = C > O;\r\nSell = C < O;\r\nid = kivBuy(\"\", \"\", 1, 0);\r\n", {"   kivBuy"}},
        {"kivBuy named only in a string", "Buy = C > O;\r\nSell = C < O;\r\nTitle = \"kivBuy(\";\r\n", {}},
        {"two functions called three times",
         "Buy = C > O;\r\nSell = C < O;\r\nkivSell(\"\", \"\", 1, 0);\r\nkivBuy(\"\", \"\", 1, 0);\r\nkivBuy(\"\", \"\", 2, 0);\r\n",
         {"   kivBuy", "   kivBuy", "   kivSell"}},
        {"a function of the library the keyword table does not colour",
         "Buy = 1;\r\nSell = 0;\r\nkivSetTrading(\"\", 1);\r\n", {"   kivSetTrading"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WizardCore core;
        const std::string path = write("zrodlo.afl", c.source);
        const SourceLoad load = core.loadSource(path);
        const bool refused = !c.refusal.empty();
        EXPECT_EQ(load.outcome, refused ? SourceLoad::Outcome::refused : SourceLoad::Outcome::accepted);
        // the refused source is shown all the same
        EXPECT_EQ(core.source().text(), c.source);
        EXPECT_EQ(core.state().sourceAccepted, refused ? 0 : 1);
        EXPECT_EQ(core.state().projectModified, refused ? 0 : 1);
        if (refused) {
            EXPECT_EQ(load.notes, refusalNotes(c.refusal));
            // nothing of it remains in the project
            EXPECT_EQ(core.state().sourceLines, std::string());
            EXPECT_EQ(core.state().projectData.aflFile, "");
        } else {
            EXPECT_TRUE(load.notes.empty());
            EXPECT_TRUE(load.answers.generationDropped);
            EXPECT_EQ(core.state().sourceLines, c.source);
            EXPECT_EQ(core.state().projectData.aflFile, path);
        }
    }
}

TEST(LoadSource, AFileThatGivesNothingLeavesNoSource) {
    for (const std::optional<std::string>& content : {std::optional<std::string>(""), std::optional<std::string>()}) {
        SCOPED_TRACE(content ? "empty file" : "missing file");
        WizardCore core;
        ASSERT_EQ(core.loadSource(write("zrodlo.afl", kPlainSource)).outcome, SourceLoad::Outcome::accepted);
        const std::string path = inWork("pusty.afl");
        fs::remove(path);
        if (content) write("pusty.afl", *content);
        const SourceLoad load = core.loadSource(path);
        EXPECT_EQ(load.outcome, SourceLoad::Outcome::unread);
        EXPECT_EQ(core.source().text(), "");
        EXPECT_EQ(core.state().sourceLines, std::string());
    }
}

// A source read as a new project: the project modified once, which drops a generated formula.
TEST(LoadSource, AnAcceptedSourceModifiesTheProjectOnce) {
    WizardCore core;
    core.newProject();
    ASSERT_EQ(core.state().projectModified, 0);
    const std::string path = write("zrodlo.afl", kPlainSource);
    EXPECT_TRUE(core.loadSource(path).answers.generationDropped);
    EXPECT_FALSE(core.loadSource(path).answers.generationDropped);
    EXPECT_FALSE(core.markModified());
    core.markSaved();
    EXPECT_TRUE(core.markModified());
}

// A name fit for the UTF-8 source it was typed for, then a Windows-1250 source loaded: the name
// turns red and the pages after page 1 close, so nothing is generated that could not be written.
TEST(LoadSource, TheNamesAreCheckedAgainWhenAnotherSourceIsLoaded) {
    WizardCore core;
    ASSERT_EQ(core.loadSource(write("zrodlo.afl", kPlainSource)).outcome, SourceLoad::Outcome::accepted);
    ASSERT_EQ(core.state().sourceEncoding, TextEncoding::utf8);
    core.setPageComplete(kStartPage, true);
    core.choose(&Answers::ticker, 1);
    core.type(&Answers::tickerName, "ЯНДЕКС");
    core.choose(&Answers::account, 0);
    core.choose(&Answers::signalBar, 1);
    core.tick(&Answers::showSignals, CheckState::unchecked);
    core.tick(&Answers::refresh, CheckState::unchecked);
    ASSERT_EQ(core.state().pageComplete[kGeneralPage], 1);

    const SourceLoad load = core.loadSource(write("inne.afl", "// \x9c" "rednia\r\nBuy = C > O;\r\nSell = C < O;\r\n"));
    EXPECT_EQ(core.state().sourceEncoding, TextEncoding::windows1250);
    EXPECT_TRUE(core.answers().tickerName.red);
    EXPECT_EQ(core.state().pageComplete[kGeneralPage], 0);
    EXPECT_EQ(load.answers.rules.hideTabsFrom, kSecurityPage);
}

// Projects: a save writes its own keys around the answers; the answers' keys come from the store
// of the window's controls, stood in for here by what that store hands back.
class OpenProject : public ::testing::Test {
public:
    // What a save and a load through the controls make of the answers: a grayed box is saved as
    // unchecked, and the order kind a project stored is offered among the kinds the page offers
    // before it opens.
    static Answers storedAs(Answers answers, int kindsOffered) {
        for (const AnswerKey& k : kAnswerKeys)
            if (const auto* box = std::get_if<BoxAnswer Answers::*>(&k.question))
                if ((answers.**box).grayed()) (answers.**box).state = CheckState::unchecked;
        if (answers.orderKind.item >= kindsOffered) answers.orderKind.item = -1;
        return answers;
    }

    // Saves the answers of `user` with the source at `source` and the pages' flags as the user left
    // them.
    static void save(const std::string& path, const PageUser& user, const std::string& source) {
        WizardCore saving;
        if (!source.empty()) {
            ASSERT_EQ(saving.loadSource(source).outcome, SourceLoad::Outcome::accepted);
        }
        for (int page = kStartPage; page <= kSummaryPage; ++page) saving.setPageComplete(page, user.complete(page));
        const platform::Outcome saved = saving.saveProject(path, [&] {
            return platform::IniFile(path).writeInt(kProjectSection, kOrderKindKey, user.answers().orderKind.item);
        });
        ASSERT_TRUE(saved) << saved.error;
        EXPECT_EQ(saving.state().projectData.projectFile, path);
    }

    ProjectOpen open(WizardCore& core, const std::string& path, const Answers& saved) {
        return core.openProject(path, [&] {
            ++reads;
            return storedAs(saved, orderKindCount(core.answers()));
        });
    }

    int reads = 0;
};

// Pages 0 to 3 answered, page 3 showing.
void answerToPositions(PageUser& u) {
    u.answerTo(kPositionsPage);
    u.choose(&Answers::positionMode, 1);
}

// Pages 1 to 3 answered the plainest way, page 4 as `orders` answers it, page 5 showing.
std::function<void(PageUser&)> answerOrdersBy(std::function<void(PageUser&)> orders) {
    return [orders](PageUser& u) {
        u.answerTo(kOrdersPage);
        orders(u);
        u.arrive(kSummaryPage);
    };
}

// A PEG order with a limit.
void pegLimit(PageUser& u) {
    u.clickTo(&Answers::peg, CheckState::checked);
    u.choose(&Answers::orderKind, 1);
    u.type(&Answers::limitPrice, "150,5", 150.5);
}

// Without PEG: a limit as a deviation from the last trade.
void deviationFromLastTrade(PageUser& u) {
    u.choose(&Answers::orderKind, 2);
    u.type(&Answers::deviation, "0,5", 0.5);
    u.choose(&Answers::reference, 1);
    u.click(&Answers::activation);
}

TEST_F(OpenProject, BringsBackEveryAnswerAndTheLastPageTheyComplete) {
    struct Case {
        const char* what;
        std::function<void(PageUser&)> answer;
        // the PEG box in the wizard that opens the project
        CheckState pegBefore;
        std::vector<int> flags;
        int lastPage;
        // answers that come back otherwise than they were saved
        std::map<std::string, std::string> changed;
    };
    const Case cases[] = {
        {"all pages complete", [](PageUser& u) { u.answerAllPages(); }, CheckState::unchecked, {1, 1, 1, 1, 1, 0}, 4, {}},
        // page 4 was never shown: its grayed box comes back unchecked, and its rule enables it
        {"pages 0 to 3 complete", answerToPositions, CheckState::unchecked, {1, 1, 1, 1, 0, 0}, 3,
         {{"cbLimAkt", "unchecked"}}},
        {"a grayed box comes back unchecked",
         [](PageUser& u) {
             u.arrive(kGeneralPage);
             u.choose(&Answers::ticker, 0);
             u.choose(&Answers::account, 0);
             u.choose(&Answers::signalBar, 1);
         },
         CheckState::unchecked, {1, 0, 0, 0, 0, 0}, 0,
         // every box not answered yet comes back answered "no", and its rule enables the next
         // question
         {{"cbShow", "unchecked"},
          {"cbRefresh", "unchecked"},
          {"cbReverse", "unchecked"},
          {"cbOneSignal", "unchecked"},
          {"rgInterval", "item -1"},
          {"cbLimAkt", "unchecked"}}},
        // PEG leaves the activation box as it was: grayed, so unchecked after Open
        {"PEG opened in a wizard without PEG", answerOrdersBy(pegLimit), CheckState::unchecked, {1, 1, 1, 1, 1, 0}, 4,
         {{"cbLimAkt", "unchecked, disabled"}}},
        {"PEG opened in a wizard with PEG", answerOrdersBy(pegLimit), CheckState::checked, {1, 1, 1, 1, 1, 0}, 4,
         {{"cbLimAkt", "unchecked, disabled"}}},
        {"no PEG opened in a wizard with PEG", answerOrdersBy(deviationFromLastTrade), CheckState::checked,
         {1, 1, 1, 1, 1, 0}, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageUser user;
        c.answer(user);
        const std::string path = inWork("projekt.afp");
        const std::string source = write("zrodlo.afl", kPlainSource);
        save(path, user, source);
        std::map<std::string, std::string> expected = describe(user.answers());
        for (const auto& [key, value] : c.changed) expected[key] = value;

        WizardCore core;
        core.tick(&Answers::peg, c.pegBefore);
        const ProjectOpen opened = open(core, path, user.answers());
        EXPECT_EQ(opened.outcome, ProjectOpen::Outcome::opened);
        EXPECT_EQ(describe(core.answers()), expected);
        EXPECT_EQ(orderKindCount(core.answers()), user.answers().peg.checked() ? 2 : 3);
        EXPECT_EQ(pageFlags(core.state()), c.flags);
        EXPECT_EQ(opened.lastPage, c.lastPage);
        EXPECT_EQ(core.state().projectModified, 0);
        EXPECT_EQ(core.state().generatedUnsaved, 0);
        EXPECT_EQ(core.state().projectData.projectFile, path);
        EXPECT_EQ(core.state().projectData.aflFile, source);
        EXPECT_EQ(core.source().text(), kPlainSource);
        EXPECT_EQ(core.state().sourceLines, kPlainSource);
        // the answers' keys are read once
        EXPECT_EQ(reads, 1);
        reads = 0;
    }
}

// Flags in a file that claim pages complete whose answers are not: Open checks the answers first
// and opens on the last page that they complete together with every page before it.
TEST_F(OpenProject, ShowsTheLastPageTheAnswersComplete) {
    struct Case {
        const char* what;
        std::function<void(Answers&)> empty;  // the answer emptied in the file
        Typed red;
        std::vector<int> flags;
        int lastPage;
    };
    const Case cases[] = {
        {"page 4 flagged complete without its deviation", [](Answers& a) { a.deviation = {}; }, &Answers::deviation,
         {1, 1, 1, 1, 0, 0}, 3},
        {"page 1 flagged complete without its ticker", [](Answers& a) { a.tickerName = {}; }, &Answers::tickerName,
         {1, 0, 1, 1, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageUser user;
        user.answerAllPages();
        ASSERT_TRUE(user.complete(kOrdersPage));
        const std::string path = inWork("plan.afp");
        save(path, user, write("zrodlo.afl", kPlainSource));
        Answers saved = user.answers();
        c.empty(saved);

        WizardCore core;
        const ProjectOpen opened = open(core, path, saved);
        EXPECT_EQ(opened.outcome, ProjectOpen::Outcome::opened);
        EXPECT_EQ(pageFlags(core.state()), c.flags);
        EXPECT_EQ(opened.lastPage, c.lastPage);
        EXPECT_TRUE(red(core.answers(), c.red));
    }
}

TEST_F(OpenProject, AFileThatIsNoProjectChangesNothing) {
    WizardCore core;
    PageUser user;
    answerToPositions(user);
    const std::string path = inWork("pierwszy.afp");
    save(path, user, write("zrodlo.afl", kPlainSource));
    ASSERT_EQ(open(core, path, user.answers()).outcome, ProjectOpen::Outcome::opened);
    const std::map<std::string, std::string> before = describe(core.answers());
    for (const char* content : {"[DATA]\nEdytorAFL=projekt\nFilename=\npanel1=1\n", "Buy = 1;\n"}) {
        SCOPED_TRACE(content);
        reads = 0;
        const ProjectOpen opened = open(core, write("inny.afp", content), Answers{});
        EXPECT_EQ(opened.outcome, ProjectOpen::Outcome::notAProject);
        EXPECT_EQ(reads, 0);
        EXPECT_EQ(describe(core.answers()), before);
        EXPECT_EQ(pageFlags(core.state()), (std::vector<int>{1, 1, 1, 1, 0, 0}));
        EXPECT_EQ(core.state().projectData.projectFile, path);
        EXPECT_EQ(core.state().projectModified, 0);
    }
}

TEST_F(OpenProject, ASourceThatCallsTheLibraryIsRefusedAsOnPageZero) {
    PageUser user;
    answerToPositions(user);
    const std::string path = inWork("plan.afp");
    const std::string source = write("zrodlo.afl", kPlainSource);
    save(path, user, source);
    write("zrodlo.afl", "Buy = 1;\r\nSell = 0;\r\nid = kivBuy(\"\", \"\", 1, 0);\r\n");

    WizardCore core;
    const ProjectOpen opened = open(core, path, user.answers());
    EXPECT_EQ(opened.outcome, ProjectOpen::Outcome::refused);
    EXPECT_EQ(opened.notes, refusalNotes({"   kivBuy"}));
    EXPECT_TRUE(core.state().projectData.projectFile.empty());
    EXPECT_TRUE(core.state().projectData.aflFile.empty());
    EXPECT_EQ(pageFlags(core.state()), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(core.state().projectModified, 0);
    EXPECT_EQ(core.state().sourceAccepted, 0);
}

TEST_F(OpenProject, AProjectWithoutASourceOpensWithNone) {
    PageUser user;
    const std::string path = inWork("pusty.afp");
    save(path, user, "");
    ASSERT_NE(readFile(path).find("Filename=\n"), std::string::npos);

    WizardCore core;
    ASSERT_EQ(core.loadSource(write("zrodlo.afl", kPlainSource)).outcome, SourceLoad::Outcome::accepted);
    const ProjectOpen opened = open(core, path, user.answers());
    EXPECT_EQ(opened.outcome, ProjectOpen::Outcome::opened);
    EXPECT_EQ(opened.lastPage, kStartPage);
    EXPECT_EQ(core.source().text(), "");
    ASSERT_TRUE(core.state().sourceLines.has_value());
    EXPECT_TRUE(core.state().sourceLines->empty());
    EXPECT_EQ(core.state().sourceAccepted, 1);
    EXPECT_EQ(core.state().projectData.projectFile, path);
}

// The source cannot be read: Open stops with the project and the answers loaded, and says why.
TEST_F(OpenProject, ASourceThatCannotBeReadStopsOpenAfterTheAnswers) {
    PageUser user;
    answerToPositions(user);
    const std::string path = inWork("plan.afp");
    const std::string source = write("zrodlo.afl", kPlainSource);
    save(path, user, source);
    fs::remove(source);

    WizardCore core;
    const std::string other = "Buy = C > O;\r\nSell = C < O;\r\n";
    ASSERT_EQ(core.loadSource(write("inne.afl", other)).outcome, SourceLoad::Outcome::accepted);
    const ProjectOpen opened = open(core, path, user.answers());
    EXPECT_EQ(opened.outcome, ProjectOpen::Outcome::sourceUnread);
    EXPECT_NE(opened.error.find(source), std::string::npos) << opened.error;
    EXPECT_EQ(core.state().projectData.projectFile, path);
    EXPECT_EQ(core.state().projectData.aflFile, source);
    EXPECT_EQ(pageFlags(core.state()), (std::vector<int>{1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(core.answers().positionMode.item, 1);
    // the source shown before stays, the project's lines are empty
    EXPECT_EQ(core.source().text(), other);
    EXPECT_EQ(core.state().sourceLines, std::string());
}

// Right after loading its source a project has no page complete: opened, it leads on from page 0.
TEST_F(OpenProject, AProjectSavedRightAfterItsSourceOpensOnPageZero) {
    PageUser user;
    const std::string path = inWork("start.afp");
    save(path, user, write("zrodlo.afl", kPlainSource));
    WizardCore core;
    const ProjectOpen opened = open(core, path, user.answers());
    EXPECT_EQ(opened.outcome, ProjectOpen::Outcome::opened);
    EXPECT_EQ(opened.lastPage, kStartPage);
    EXPECT_EQ(pageFlags(core.state()), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

// A project file may hold a NUL that the wizard never writes: the source's path is read without
// it, so the project opens its source, and saved as another file it opens with the same path.
TEST_F(OpenProject, ANulAfterTheSourcesPathIsNoPartOfIt) {
    PageUser user;
    const std::string source = write("zrodlo.afl", kPlainSource);
    const std::string path = inWork("nul.afp");
    save(path, user, source);
    std::string text = readFile(path);
    const std::string line = "Filename=" + source + "\n";
    ASSERT_NE(text.find(line), std::string::npos);
    text.replace(text.find(line), line.size(), "Filename=" + source + std::string(1, '\0') + "\n");
    std::ofstream(path, std::ios::binary) << text;

    WizardCore core;
    ASSERT_EQ(open(core, path, user.answers()).outcome, ProjectOpen::Outcome::opened);
    EXPECT_EQ(core.state().projectData.aflFile, source);
    EXPECT_EQ(core.source().text(), kPlainSource);

    const std::string copy = inWork("nul-kopia.afp");
    ASSERT_TRUE(core.saveProject(copy, [] { return platform::Outcome{}; }));
    WizardCore reopened;
    ASSERT_EQ(open(reopened, copy, user.answers()).outcome, ProjectOpen::Outcome::opened);
    EXPECT_EQ(reopened.state().projectData.aflFile, source);
}

TEST(SaveProject, TheFirstFailedWriteEndsTheSaveAndTheProjectKeepsItsFile) {
    WizardCore core;
    const std::string good = inWork("dobry.afp");
    ASSERT_TRUE(core.saveProject(good, [] { return platform::Outcome{}; }));
    ASSERT_EQ(core.state().projectData.projectFile, good);

    // the answers' keys fail: the page flags are not written
    const std::string other = inWork("inny.afp");
    int answersWritten = 0;
    const platform::Outcome failed = core.saveProject(other, [&] {
        ++answersWritten;
        return platform::Outcome::failure("no room");
    });
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error, "no room");
    EXPECT_EQ(answersWritten, 1);
    EXPECT_EQ(readFile(other).find("panel0"), std::string::npos);
    EXPECT_EQ(core.state().projectData.projectFile, good);

    // the header fails: the answers are not asked for
    fs::create_directory(inWork("katalog.afp"));
    answersWritten = 0;
    EXPECT_FALSE(core.saveProject(inWork("katalog.afp"), [&] {
        ++answersWritten;
        return platform::Outcome{};
    }));
    EXPECT_EQ(answersWritten, 0);
    EXPECT_EQ(core.state().projectData.projectFile, good);
}

}  // namespace
}  // namespace zelvo::wizard::test
