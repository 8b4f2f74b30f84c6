// "Zapisz AFL" and "Eksportuj AFL do Amibrokera": the dialogs and their folders, the file as the
// generator wrote it, the project saved by itself once per generation or the question about a
// project never saved, and what a write that fails leaves behind.
#include <functional>
#include <optional>
#include <string>

#include "platform/registry.h"
#include "wizard/tests/test_files.h"
#include "wizard/tests/window_test.h"
#include "wizard/ui/header_date.h"

namespace zelvo::wizard::test {
namespace {

namespace fs = std::filesystem;

constexpr char kSavedNote[] = "Projekt został automatycznie zapisany!";

std::string inWork(const std::string& name) { return (zelvo::test::workDir() / name).string(); }

void setHostFolder(const std::string& folder) {
    ASSERT_TRUE(platform::Registry().setString("HKCU\\Software\\TJP\\Broker\\Defaults", "LastGoodPath", folder));
}

class SavingFormula : public WindowTest {
public:
    // The project saved through "Zapisz projekt &jako..." to `path`.
    void saveProjectAs(const std::string& path) {
        dialogs.answerNext(QString::fromStdString(path));
        menu("Zapiszjako1");
        ASSERT_EQ(state().projectData.projectFile, path);
    }
    // The golden pair "minimal" answered and generated.
    void generate() {
        answerMinimal();
        click("btGeneruj");
        ASSERT_EQ(state().generatedUnsaved, 1);
    }
    // `button` pressed, its dialog answered with `path` (nothing: cancelled).
    void saveWith(const char* button, const std::optional<std::string>& path) {
        dialogs.answerNext(path ? std::optional<QString>(QString::fromStdString(*path)) : std::nullopt);
        click(button);
    }
    int notesSaying(const QString& text) const {
        return static_cast<int>(editor("rUwagi")->toPlainText().split(QLatin1Char('\n')).count(text));
    }
};

TEST_F(SavingFormula, TheFileIsTheGeneratedTextWithCrLfAndNoColours) {
    open();
    generate();
    boxes.answerNext(common::BoxButton::No);  // the project was never saved: keep only the formula
    saveWith("btZapisz", inWork("strategia"));

    const common::FileDialogRequest& asked = dialogs.shown().back();
    EXPECT_EQ(asked.kind, common::FileDialogKind::Save);
    EXPECT_EQ(asked.title, "Zapisz skrypt AFL");
    EXPECT_EQ(asked.filters, QStringList({"Skrypt AFL (*.afl)", "Plik tekstowy (*.txt)"}));
    EXPECT_EQ(asked.defaultSuffix, "afl");
    EXPECT_TRUE(asked.confirmOverwrite);
    // the name typed without a suffix gets ".afl"; the bytes are the golden formula's
    const std::string saved = readFile(inWork("strategia.afl"));
    EXPECT_EQ(saved, readFile(dataPath("minimal.expected.afl")));
    EXPECT_EQ(saved, window->generatedDocument().text());
    for (std::size_t i = saved.find('\n'); i != std::string::npos; i = saved.find('\n', i + 1))
        ASSERT_TRUE(i > 0 && saved[i - 1] == '\r') << "a line ended by LF alone at " << i;
    EXPECT_EQ(saved.find("{\\rtf"), std::string::npos);
    EXPECT_EQ(state().generatedUnsaved, 0);
}

// The save sequences after one generation, each from a fresh window.
struct SaveSequence {
    const char* name;
    const char* what;
    std::function<void(SavingFormula&)> run;
};

class SaveSequences : public SavingFormula, public testing::WithParamInterface<SaveSequence> {};

TEST_P(SaveSequences, AfterOneGeneration) {
    SCOPED_TRACE(GetParam().what);
    open();
    GetParam().run(*this);
}

const SaveSequence kSequences[] = {
    {"SaveThenExport", "Save AFL then Export: the project is saved and the note added once",
     [](SavingFormula& t) {
         const std::string host = (zelvo::test::workDir() / "AmiBroker").string();
         setHostFolder(host);
         fs::create_directories(host + "/Formulas/Custom");
         t.saveProjectAs(inWork("projekt.afp"));
         t.generate();
         fs::remove(inWork("projekt.afp"));
         t.saveWith("btZapisz", inWork("zapis.afl"));
         EXPECT_EQ(t.dialogs.shown().back().folder, t.setup->aflDir());
         EXPECT_TRUE(fs::exists(inWork("projekt.afp")));
         EXPECT_EQ(t.state().autoSaved, 1);
         fs::remove(inWork("projekt.afp"));
         t.saveWith("btExport", host + "/Formulas/Custom/eksport.afl");
         EXPECT_EQ(t.dialogs.shown().back().folder, QString::fromStdString(host + "/Formulas/Custom"));
         EXPECT_EQ(readFile(host + "/Formulas/Custom/eksport.afl"), t.window->generatedDocument().text());
         EXPECT_FALSE(fs::exists(inWork("projekt.afp"))) << "saved a second time";
         EXPECT_EQ(t.notesSaying(kSavedNote), 1);
         // the note is a line of its own after an empty one
         const QStringList notes = t.editor("rUwagi")->toPlainText().split(QLatin1Char('\n'));
         EXPECT_EQ(notes.size() >= 2 ? notes[notes.size() - 2] : QString("?"), "");
         EXPECT_EQ(t.editor("rUwagi")->lineCount(), static_cast<int>(notes.size()));
     }},
    {"ExportWithoutHostKey", "Export with no host key starts on the root's folder of custom formulas; cancelled, nothing happens",
     [](SavingFormula& t) {
         t.generate();
         t.saveWith("btExport", std::nullopt);
         EXPECT_EQ(t.dialogs.shown().back().folder, "/Formulas/Custom");
         EXPECT_EQ(t.dialogs.shown().back().title, "Zapisz skrypt AFL");
         EXPECT_EQ(t.state().generatedUnsaved, 1);
         EXPECT_EQ(t.notesSaying(kSavedNote), 0);
     }},
    {"NeverSavedProjectAnsweredNo", "Save AFL of a never saved project answered No writes the formula only, and closing asks nothing",
     [](SavingFormula& t) {
         t.generate();
         t.boxes.answerNext(common::BoxButton::No);
         t.saveWith("btZapisz", inWork("tylko.afl"));
         ASSERT_EQ(t.boxes.shown().size(), 1u);
         EXPECT_EQ(t.boxes.shown()[0].caption, "Uwaga!");
         EXPECT_EQ(t.boxes.shown()[0].text, "Projekt nie został jeszcze zapisany !\r\nCzy chcesz go zapisać?");
         EXPECT_EQ(t.boxes.shown()[0].buttons, common::BoxButton::Yes | common::BoxButton::No);
         EXPECT_TRUE(fs::exists(inWork("tylko.afl")));
         EXPECT_EQ(t.state().projectData.projectFile, "");
         EXPECT_EQ(t.notesSaying(kSavedNote), 0);
         EXPECT_TRUE(t.window->close());
         EXPECT_EQ(t.boxes.shown().size(), 1u);
     }},
    {"NeverSavedProjectAnsweredYes", "the question answered Yes saves the project as; the next save of the same formula saves it by itself",
     [](SavingFormula& t) {
         t.generate();
         t.boxes.answerNext(common::BoxButton::Yes);
         t.dialogs.answerNext(QString::fromStdString(inWork("pierwszy.afl")));
         t.dialogs.answerNext(QString::fromStdString(inWork("nowy")));
         t.click("btZapisz");
         EXPECT_EQ(t.dialogs.shown().back().title, "Zapisz projekt");
         EXPECT_EQ(t.state().projectData.projectFile, inWork("nowy.afp"));
         EXPECT_EQ(t.window->windowTitle(), QString::fromStdString("zelvoABKreator [" + inWork("nowy.afp") + "]"));
         EXPECT_EQ(t.notesSaying(kSavedNote), 0);
         t.saveWith("btZapisz", inWork("drugi.afl"));
         EXPECT_EQ(t.notesSaying(kSavedNote), 1);
         EXPECT_EQ(t.state().autoSaved, 1);
     }},
};

INSTANTIATE_TEST_SUITE_P(Wizard, SaveSequences, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<SaveSequence>& info) { return std::string(info.param.name); });

// The header's date under a locale whose short date has digits or letters the formula's
// encoding lacks: both buttons write the formula, and its header shows a date.
struct LocaleCase {
    const char* name;
    const char* locale;
    const char* dateLine;  // the header's third line
};

class SavingUnderLocale : public SavingFormula, public testing::WithParamInterface<LocaleCase> {};

TEST_P(SavingUnderLocale, TheFormulaIsWrittenWithADateItsEncodingHolds) {
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale)));
    // the minimal formula in plain ASCII: read as Windows-1250, as every such source is
    std::string source = readFile(dataPath("minimal.afl"));
    std::erase_if(source, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    open();
    tickTo("cbComments", Qt::Unchecked);
    walkToSummary(source);
    click("btGeneruj");
    ASSERT_EQ(state().generatedUnsaved, 1);
    for (const char* button : {"btZapisz", "btExport"}) {
        SCOPED_TRACE(button);
        const std::string path = inWork(std::string(button) + ".afl");
        boxes.answerNext(common::BoxButton::No);  // the project was never saved: keep only the formula
        saveWith(button, path);
        const std::string saved = readFile(path);
        // the wizard's own Polish texts in Windows-1250: "ł" is 0xB3
        ASSERT_NE(saved.find("// Formu\xB3" "a AFL"), std::string::npos);
        const std::size_t second = saved.find("\r\n") + 2;
        const std::size_t third = saved.find("\r\n", second) + 2;
        EXPECT_EQ(saved.substr(third, saved.find("\r\n", third) - third), GetParam().dateLine);
        EXPECT_EQ(state().generatedUnsaved, 0);
    }
    ASSERT_EQ(boxes.shown().size(), 2u);
    for (const common::BoxRequest& box : boxes.shown()) EXPECT_EQ(box.caption, "Uwaga!");
}

INSTANTIATE_TEST_SUITE_P(Wizard, SavingUnderLocale,
                         testing::Values(LocaleCase{"Persian", "fa_IR", "// 2026/3/14"},
                                         LocaleCase{"Bulgarian", "bg_BG", "// 2026-03-14"}),
                         [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

// The header's date: the user's short date with the digits 0-9, or yyyy-MM-dd where the formula's
// encoding has no place for a character of it.
TEST(HeaderDate, TheUsersShortDateWithDigits0To9OrANumericDate) {
    const struct {
        const char* locale;
        TextEncoding encoding;
        const char* expected;
    } cases[] = {
        {"pl_PL", TextEncoding::windows1250, "14.03.2026"},
        {"en_US", TextEncoding::windows1250, "3/14/26"},
        {"fa_IR", TextEncoding::windows1250, "2026/3/14"},  // Persian digits
        {"fa_IR", TextEncoding::utf8, "2026/3/14"},
        {"bg_BG", TextEncoding::windows1250, "2026-03-14"},  // "г." is no Windows-1250 letter
        {"bg_BG", TextEncoding::utf8WithBom, "14.03.26 г."},
        {"ar_EG", TextEncoding::windows1250, "2026-03-14"},  // Arabic digits and right-to-left marks
        {"ar_EG", TextEncoding::utf8, "14\u200F/3\u200F/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(static_cast<int>(c.encoding)));
        EXPECT_EQ(ui::headerDate(QLocale(QString::fromLatin1(c.locale)), QDate(2026, 3, 14), c.encoding), c.expected);
    }
}

// A write that fails: a missing folder, or a folder where the file goes.
TEST_F(SavingFormula, AFormulaThatCannotBeWrittenIsShownAndLeavesEverythingAsItWas) {
    const struct {
        const char* what;
        std::string target;
    } cases[] = {
        {"a missing folder", inWork("brak/strategia.afl")},
        {"a folder in the file's place", inWork("katalog.afl")},
    };
    fs::create_directories(inWork("katalog.afl"));
    open();
    saveProjectAs(inWork("projekt.afp"));
    generate();
    const std::string projectBytes = readFile(inWork("projekt.afp"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.answerNext(common::BoxButton::Ok);
        saveWith("btZapisz", c.target);
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(boxes.shown().back().icon, common::BoxIcon::Critical);
        EXPECT_EQ(state().generatedUnsaved, 1);
        EXPECT_EQ(state().autoSaved, 0);
        EXPECT_EQ(readFile(inWork("projekt.afp")), projectBytes);
        EXPECT_EQ(notesSaying(kSavedNote), 0);
    }
    EXPECT_TRUE(fs::is_directory(inWork("katalog.afl")));
    EXPECT_FALSE(fs::exists(inWork("brak")));
}

TEST_F(SavingFormula, AFormulaWrittenOverAnOlderOneReplacesItWhole) {
    open();
    generate();
    fs::create_directories(inWork("nadpis"));
    const std::string target = inWork("nadpis/stara.afl");
    std::ofstream(target, std::ios::binary) << std::string(200000, 'x');
    boxes.answerNext(common::BoxButton::No);
    saveWith("btZapisz", target);
    EXPECT_EQ(readFile(target), window->generatedDocument().text());
    // nothing is left beside it
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(inWork("nadpis"))) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(SavingFormula, AProjectThatCannotBeSavedBySelfIsShownAndGetsNoNote) {
    open();
    saveProjectAs(inWork("projekt.afp"));
    generate();
    // the project's file became a folder since it was saved
    fs::remove(inWork("projekt.afp"));
    fs::create_directories(inWork("projekt.afp"));
    boxes.answerNext(common::BoxButton::Ok);
    saveWith("btZapisz", inWork("strategia.afl"));
    EXPECT_EQ(readFile(inWork("strategia.afl")), window->generatedDocument().text());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, common::BoxIcon::Critical);
    EXPECT_EQ(state().generatedUnsaved, 0);
    EXPECT_EQ(state().autoSaved, 0);
    EXPECT_EQ(notesSaying(kSavedNote), 0);
    // once the file can be written, the next save of the formula saves the project
    fs::remove(inWork("projekt.afp"));
    saveWith("btExport", inWork("eksport.afl"));
    EXPECT_EQ(state().autoSaved, 1);
    EXPECT_EQ(notesSaying(kSavedNote), 1);
    EXPECT_TRUE(fs::is_regular_file(inWork("projekt.afp")));
}

}  // namespace
}  // namespace zelvo::wizard::test
