// The settings dialog "Ustawienia": the two folders kept in the settings file and used by the
// project and source dialogs, the host's folder of custom formulas, the folder chooser, and the
// program's menu entry.
#include <QLabel>
#include <QTimer>

#include <functional>

#include "platform/registry.h"
#include "wizard/core/desktop_entry.h"
#include "wizard/tests/test_files.h"
#include "wizard/tests/window_test.h"

namespace zelvo::wizard::test {
namespace {

namespace fs = std::filesystem;

// The settings file in this test's own config folder.
fs::path settingsFile() { return zelvo::test::configDir() / "zelvo" / "zelvoABKreator.ini"; }

// Every helper looks up the dialog's children by object name under `setup`, the dialog the
// WindowTest fixture exposes, and gets null when no child has that name.
class Settings : public WindowTest {
public:
    // findChild searches recursively by default, so the named edit is found at any depth under the
    // dialog, not only among its direct children.
    QLineEdit* field(const char* name) const { return setup->findChild<QLineEdit*>(QLatin1String(name)); }
    QPushButton* setupButton(const char* name) const { return setup->findChild<QPushButton*>(QLatin1String(name)); }
    // A left click on the button, delivered as a user's click would be, so the dialog's own click
    // handling runs.
    void press(const char* name) { QTest::mouseClick(setupButton(name), Qt::LeftButton); }
    void typeInto(const char* name, const QString& text) { WindowTest::typeInto(field(name), text); }

    // "&Ustawienia" from the menu; `user` works in the dialog while it is shown. Answers whether
    // the dialog was still open when the user was done (it is closed then).
    bool inSettings(const std::function<void()>& user) {
        // The settings menu item runs the dialog modally, so the menu call does not return until
        // the dialog closes. The zero-delay timer fires inside that modal loop, which lets `user`
        // act on the shown dialog and lets stillOpen be filled in before the menu call returns.
        bool stillOpen = false;
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitFor([&] { return setup->isVisible(); }, 20000);
            user();
            // Read before any reject, so the answer reports whether the user's own clicks closed
            // the dialog. Accept and Cancel close it, while a failed write leaves it open.
            stillOpen = setup->isVisible();
            // Closing the dialog ends the modal loop; without this the menu call below would never
            // return.
            if (stillOpen) setup->reject();
        });
        menu("Ustawienia1");
        return stillOpen;
    }

    // ASSERT_TRUE inside a helper that returns void only leaves this helper, not the calling test.
    static void setHostFolder(const std::string& folder) {
        ASSERT_TRUE(platform::Registry().setString("HKCU\\Software\\TJP\\Broker\\Defaults", "LastGoodPath", folder));
    }
};

// The dialog's fixed look: its title, a size of 456x315, a 13-pixel font, and a close button but
// no minimise or maximise button.
TEST_F(Settings, TheDialogAsTheUserSeesIt) {
    open();
    EXPECT_EQ(setup->windowTitle(), "Ustawienia");
    EXPECT_EQ(setup->size(), QSize(456, 315));
    EXPECT_EQ(setup->font().pixelSize(), 13);
    EXPECT_TRUE(setup->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(setup->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    std::vector<std::string> order;
    // Qt lists children in creation order, so the expected list pins the order in which the dialog
    // builds its controls. Restricting to direct children keeps the inner parts of the labelled
    // edits out, and unnamed widgets are dropped.
    for (QWidget* w : setup->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->objectName().isEmpty()) order.push_back(w->objectName().toStdString());
    EXPECT_EQ(order, (std::vector<std::string>{"leProjectDir", "BitBtn1", "leAFLDir", "BitBtn2", "Button1", "Button2",
                                               "Button3", "Button4"}));
    const std::pair<const char*, const char*> captions[] = {
        {"BitBtn1", "..."},
        {"BitBtn2", "..."},
        {"Button1", "&Akceptuj"},
        {"Button2", "&Cancel"},
        {"Button3", "Jako domyślny wybierz katalog formuł Amibrokera"},
        {"Button4", "Dodaj skrót programu do menu Start Windows"},
    };
    // The streamed name tells which button failed. The captions go through fromUtf8 because one of
    // them holds Polish letters.
    for (const auto& [name, caption] : captions) EXPECT_EQ(setupButton(name)->text(), QString::fromUtf8(caption)) << name;
    EXPECT_EQ(setup->findChild<common::LabeledEdit*>("leProjectDir")->label()->text(), "Domyślny katalog z projektami");
    EXPECT_EQ(setup->findChild<common::LabeledEdit*>("leAFLDir")->label()->text(), "Domyślny katalog z formułami AFL");

    // shown from the menu, modal, above the main window
    bool modal = false;
    QWidget* owner = nullptr;
    // Modality and parent can only be read while the dialog is shown, so they are copied out
    // inside the callback and checked once the menu call returns. Button2 closes the dialog, so
    // inSettings answers false.
    EXPECT_FALSE(inSettings([&] {
        modal = setup->isModal();
        owner = setup->parentWidget();
        press("Button2");
    }));
    EXPECT_TRUE(modal);
    EXPECT_EQ(owner, window.get());
}

// There are three cases of host key and stored folder. Each case checks the AFL folder at start,
// the folder after Button3, and the folder the source-file chooser then starts in.
TEST_F(Settings, TheHostsFolderOfCustomFormulas) {
    struct Case {
        const char* what;
        std::optional<std::string> host;  // LastGoodPath, or no host key at all
        std::optional<std::string> stored;  // the settings file's leAFLDir
        QString atStart;
        QString afterButton3;
    };
    // The field is filled from the host only when the settings file holds no folder: the host
    // folder with "/Formulas/Custom" appended. A stored folder wins at start, but Button3 always
    // overwrites it with the host's folder. Without a host key the root is empty, so the result is
    // "/Formulas/Custom".
    const Case cases[] = {
        {"the host's folder fills an empty field at the first show", "/opt/AmiBroker", std::nullopt,
         "/opt/AmiBroker/Formulas/Custom", "/opt/AmiBroker/Formulas/Custom"},
        {"a stored folder is kept", "/opt/AmiBroker", "/home/jan/afl/", "/home/jan/afl/",
         "/opt/AmiBroker/Formulas/Custom"},
        {"no host key: the root's folder", std::nullopt, std::nullopt, "/Formulas/Custom", "/Formulas/Custom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Deletes the config subfolder that holds the settings file, so a folder written by one
        // case cannot reach the next.
        fs::remove_all(zelvo::test::configDir() / "zelvo");
        if (c.host) setHostFolder(*c.host);
        if (c.stored) {
            ASSERT_TRUE(platform::IniFile("zelvoABKreator.ini").writeString("DATA", "leAFLDir", *c.stored));
        }
        open();
        EXPECT_EQ(setup->aflDir(), c.atStart);
        EXPECT_FALSE(inSettings([&] {
            // Typing something else first shows that Button3 replaces whatever the field holds.
            typeInto("leAFLDir", "/inny/");
            press("Button3");
            EXPECT_EQ(field("leAFLDir")->text(), c.afterButton3);
            // Cancel closes the dialog, yet the chooser below still starts in the Button3 folder,
            // so a cancelled edit stays in effect for this run.
            press("Button2");
        }));
        // the source is chosen starting there
        dialogs.answerNext(std::nullopt);
        click("Button11");
        EXPECT_EQ(dialogs.shown().back().folder, c.afterButton3);
        // Destroying the window makes the next open() build a fresh dialog that reads the settings
        // anew.
        window.reset();
    }
}

// Accept writes exactly one [DATA] section with the two folder keys. Accepting again without
// changes gives the same bytes, and a new window reads the values back.
TEST_F(Settings, AcceptWritesTheTwoFoldersAndNothingElse) {
    open();
    ASSERT_FALSE(inSettings([&] {
        typeInto("leProjectDir", "/home/jan/projekty/");
        typeInto("leAFLDir", "/home/jan/formuły/");
        press("Button1");
    }));
    const std::string written = readFile(settingsFile());
    // Both keys are written, and no other key appears. The UTF-8 letter in the value is kept as
    // is.
    EXPECT_EQ(written, "[DATA]\nleProjectDir=/home/jan/projekty/\nleAFLDir=/home/jan/formuły/\n");
    // A second accept with unchanged values must not add duplicate keys or otherwise change the
    // file.
    EXPECT_FALSE(inSettings([&] { press("Button1"); }));
    EXPECT_EQ(readFile(settingsFile()), written);

    // the next start loads them
    window.reset();
    open();
    EXPECT_EQ(setup->projectDir(), "/home/jan/projekty/");
    EXPECT_EQ(setup->aflDir(), "/home/jan/formuły/");
}

TEST_F(Settings, CancelKeepsTheTypedFoldersForThisRunOnly) {
    // Only the project folder is stored beforehand, so the check after Cancel can see that the
    // file was left untouched.
    ASSERT_TRUE(platform::IniFile("zelvoABKreator.ini").writeString("DATA", "leProjectDir", "/home/jan/zapisane/"));
    open();
    ASSERT_EQ(setup->projectDir(), "/home/jan/zapisane/");
    EXPECT_FALSE(inSettings([&] {
        typeInto("leProjectDir", "/home/jan/wpisane/");
        press("Button2");
    }));
    // The file still holds just the stored key: Cancel wrote nothing.
    EXPECT_EQ(readFile(settingsFile()), "[DATA]\nleProjectDir=/home/jan/zapisane/\n");
    dialogs.answerNext(std::nullopt);
    // Both the open-project and save-as choosers start in the typed folder, although it was never
    // saved.
    menu("Otwrz1");
    EXPECT_EQ(dialogs.shown().back().folder, "/home/jan/wpisane/");
    dialogs.answerNext(std::nullopt);
    menu("Zapiszjako1");
    EXPECT_EQ(dialogs.shown().back().folder, "/home/jan/wpisane/");

    // A second dialog built on the same program reads the file again and sees only the stored
    // folder. The typed one lived in the first dialog alone.
    ui::SettingsDialog fresh({controlStates, boxes, dialogs}, program, nullptr);
    EXPECT_EQ(fresh.projectDir(), "/home/jan/zapisane/");
}

TEST_F(Settings, ASettingsFileThatCannotBeWrittenIsShownAndTheDialogStays) {
    // create_directories on the full file path makes a folder with the file's name, so opening
    // that path for writing fails.
    fs::create_directories(settingsFile());  // a folder where the file goes
    open();
    // The error box is answered in advance so it returns at once inside the modal loop.
    boxes.answerNext(common::BoxButton::Ok);
    // True here means the dialog was still open after Button1, because a failed write keeps it
    // shown.
    EXPECT_TRUE(inSettings([&] {
        typeInto("leProjectDir", "/home/jan/projekty/");
        press("Button1");
    }));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "zelvoABKreator");
    EXPECT_EQ(boxes.shown()[0].icon, common::BoxIcon::Critical);
    EXPECT_EQ(boxes.shown()[0].owner, setup.data());
    // The message names the path that could not be written.
    EXPECT_NE(boxes.shown()[0].text.toStdString().find(settingsFile().string()), std::string::npos);
    // The failed write leaves the folder in place.
    EXPECT_TRUE(fs::is_directory(settingsFile()));
}

// Each "..." button asks for a folder starting at its field's text. A chosen folder is stored with
// a trailing slash, and a cancelled choice leaves the field as it was.
TEST_F(Settings, TheFolderChooserStartsInTheFieldsFolder) {
    open();
    EXPECT_FALSE(inSettings([&] {
        field("leProjectDir")->setText("/home/jan/projekty/");
        dialogs.answerNext(QStringLiteral("/home/jan/nowe projekty"));
        press("BitBtn1");
        // The answer came back without a trailing slash and the field gets one added. An answer
        // that already ends in "/" keeps a single slash.
        EXPECT_EQ(field("leProjectDir")->text(), "/home/jan/nowe projekty/");
        dialogs.answerNext(std::nullopt);
        press("BitBtn1");
        // The cancelled second request started at the first choice, as the second recorded request
        // shows.
        EXPECT_EQ(field("leProjectDir")->text(), "/home/jan/nowe projekty/");
        dialogs.answerNext(QStringLiteral("/home/jan/afl/"));
        press("BitBtn2");
        EXPECT_EQ(field("leAFLDir")->text(), "/home/jan/afl/");
        press("Button2");
    }));
    ASSERT_EQ(dialogs.shown().size(), 3u);
    for (const common::FileDialogRequest& r : dialogs.shown()) {
        EXPECT_EQ(r.kind, common::FileDialogKind::Folder);
        EXPECT_EQ(r.title, "Otwórz katalog");
        EXPECT_EQ(r.owner, setup.data());
    }
    EXPECT_EQ(dialogs.shown()[0].folder, "/home/jan/projekty/");
    EXPECT_EQ(dialogs.shown()[1].folder, "/home/jan/nowe projekty/");
    // The AFL field held the fallback "/Formulas/Custom", because no folder is stored and there is
    // no host key.
    EXPECT_EQ(dialogs.shown()[2].folder, "/Formulas/Custom");
}

// Button4 writes a desktop entry for the program. A path with a space is quoted in Exec, Path is
// the program's folder, and pressing twice still leaves a single file. A path with a newline is
// refused with a critical box, and the existing entry stays as it was.
TEST_F(Settings, TheMenuEntryStartsTheProgramAndAPathNoEntryCanNameIsRefused) {
    const fs::path entry = zelvo::test::dataDir() / "applications" / kDesktopEntryFile;
    program = "/opt/zelvo w/bin/zelvoABKreator";
    open();
    EXPECT_FALSE(inSettings([&] {
        press("Button4");
        // The second press rewrites the same file instead of adding another, which the count of
        // one directory entry below checks.
        press("Button4");
        press("Button2");
    }));
    EXPECT_TRUE(boxes.shown().empty());
    const std::string written = readFile(entry);
    // The whole Exec value is quoted because the path holds a space. Path is the program's folder,
    // unquoted.
    EXPECT_NE(written.find("\nExec=\"/opt/zelvo w/bin/zelvoABKreator\"\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nPath=/opt/zelvo w/bin\n"), std::string::npos) << written;
    EXPECT_EQ(std::distance(fs::directory_iterator(entry.parent_path()), fs::directory_iterator()), 1);

    window.reset();
    // An embedded newline would split the entry's line, so the write is refused.
    program = "/opt/zel\nvo/zelvoABKreator";
    open();
    boxes.answerNext(common::BoxButton::Ok);
    EXPECT_FALSE(inSettings([&] {
        press("Button4");
        press("Button2");
    }));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, common::BoxIcon::Critical);
    // The refused write leaves the entry from the first run byte for byte.
    EXPECT_EQ(readFile(entry), written);
}

}  // namespace
}  // namespace zelvo::wizard::test
