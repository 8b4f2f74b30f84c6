/*
 * Tests ControlStateStore, which writes the state of a widget's direct children into one section
 * of an INI file, keyed by object name, and reads it back. Each Persistence case starts with no
 * file, builds a Form holding one child of each widget class the store handles, and then calls
 * save and/or load on it. Some checks read the raw file text to see how each value is written.
 * Other cases cover tag filtering, the per-call section under a thrown exception, long paths, and
 * a failing save. LabeledEdit and RadioGroup get their own checks at the end.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QWidget>
#include <climits>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/control_state_store.h"
#include "common/labeled_edit.h"
#include "common/radio_group.h"
#include "platform/ini_file.h"
#include "testsupport/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace zelvo;
using common::ControlStateStore;
using common::LabeledEdit;
using common::RadioGroup;

namespace {

// A bare file name: the first test shows that a save places it under test::configDir()/"zelvo".
constexpr char kIniName[] = "zelvoAB64.ini";
// Passed as readString's default so that a missing key can be told apart from a key stored with an
// empty value.
constexpr char kAbsent[] = "<absent>";

// A line edit of a class of its own: not the table's QLineEdit.
class DerivedEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

// The new widget is parented to `parent`, so the parent deletes it. Its object name becomes its
// key in the file. A tag of 0 leaves the property unset, and the child then counts as untagged
// when a load or save filters by tag.
template <class W>
W* child(QWidget& parent, const char* name, int tag = 0) {
    auto* w = new W(&parent);
    w->setObjectName(QString::fromLatin1(name));
    if (tag != 0) w->setProperty(common::kTagProperty, tag);
    return w;
}

// One child of every class of the table, plus a frame with an edit inside and a derived edit.
struct Form {
    // Must stay the first member. The initializers below run in declaration order and parent their
    // widgets to it. Being destroyed last, it deletes them all, so the raw pointers need no
    // cleanup.
    QWidget root;
    QLineEdit* lineEdit = child<QLineEdit>(root, "edLimit");
    LabeledEdit* labeledEdit = child<LabeledEdit>(root, "leSndFile");
    QCheckBox* checkBox = child<QCheckBox>(root, "cbSndKIV");
    // Range 1..20, so a stored 35 or a missing 0 shows clamping. wideSpin takes any int, so -7 and
    // -2000000000 load unchanged.
    QSpinBox* rangedSpin = child<QSpinBox>(root, "csMaxOps");
    QSpinBox* wideSpin = child<QSpinBox>(root, "csTimeout");
    RadioGroup* radioGroup = child<RadioGroup>(root, "rgAuto");
    QComboBox* comboBox = child<QComboBox>(root, "cmbOrder");
    QRadioButton* buyButton = child<QRadioButton>(root, "rbBuy");
    QRadioButton* sellButton = child<QRadioButton>(root, "rbSell");
    QTimeEdit* startTime = child<QTimeEdit>(root, "dtpStart");
    QTabWidget* pages = child<QTabWidget>(root, "pcPages");
    QToolButton* pinButton = child<QToolButton>(root, "sbPin");
    QFrame* innerFrame = child<QFrame>(root, "pnInner");
    // Parented to the frame, not to root, so the store never sees it. The first test expects it
    // neither written nor loaded.
    QLineEdit* innerEdit = child<QLineEdit>(*innerFrame, "edInner");
    // Inherits QLineEdit but is still skipped by the store, as the first test expects.
    DerivedEdit* derivedEdit = child<DerivedEdit>(root, "edDerived");
    // Every case that checks this edit proves the load went on past all the children before it.
    QLineEdit* lastEdit = child<QLineEdit>(root, "edAfter");  // the last child

    // Items, tabs and ranges are set up so that the indexes and values that fill() chooses are
    // valid ones.
    Form() {
        rangedSpin->setRange(1, 20);
        wideSpin->setRange(INT_MIN, INT_MAX);
        radioGroup->addItems({"wyłączony", "wszystkie", "wybrane", "formuła"});
        comboBox->addItems({"PKC", "PCR", "Limit"});
        pages->addTab(new QWidget, "Zlecenia");
        pages->addTab(new QWidget, "Dźwięki");
        pages->addTab(new QWidget, "Inne");
        // Without this, the button could not hold the checked state that fill() gives it.
        pinButton->setCheckable(true);
    }

    // Values no fresh form has.
    void fill() {
        lineEdit->setText("12,5 zł");
        labeledEdit->setText("/home/trader/dźwięki/alarm.wav");
        checkBox->setChecked(true);
        rangedSpin->setValue(17);
        wideSpin->setValue(-7);
        radioGroup->setItemIndex(2);
        comboBox->setCurrentIndex(2);
        // The two radio buttons share a parent, so checking Sell leaves Buy unchecked. The file
        // then holds rbBuy=0.
        sellButton->setChecked(true);
        startTime->setTime(QTime(8, 5, 9));
        pages->setCurrentIndex(1);
        pinButton->setChecked(true);
        innerEdit->setText("inner");
        derivedEdit->setText("derived");
        lastEdit->setText("after");
    }
};

class Persistence : public ::testing::Test {
protected:
    Persistence() {
        defs.iniFile = kIniName;
        // The fixture removes the fixed name only. Cases that point defs.iniFile elsewhere use new
        // paths of their own.
        std::filesystem::remove(ini().path());  // each case starts without the file
    }

    // Always opens kIniName, whatever defs.iniFile holds at the time.
    platform::IniFile ini() const { return platform::IniFile(kIniName); }
    std::string stored(const char* key, const char* section = "DATA") const {
        return ini().readString(section, key, kAbsent);
    }
    // A failing ASSERT here returns from this helper only, not from the calling test; gtest still
    // records the failure.
    void store(const char* key, const std::string& value, const char* section = "DATA") {
        ASSERT_TRUE(ini().writeString(section, key, value));
    }

    // Its currentSection reads "DATA" between calls, as TheCallsSectionIsCurrentOnlyForTheCall
    // checks.
    ControlStateStore defs;
};

}  // namespace

TEST_F(Persistence, EveryClassOfTheTableRoundTripsThroughTheFile) {
    Form saved;
    saved.fill();
    ASSERT_TRUE(defs.save(saved.root, 0, "DATA"));
    EXPECT_TRUE(std::filesystem::exists(test::configDir() / "zelvo" / kIniName));

    Form loaded;
    // Missing keys clear texts, so any write to these two children (even an empty one) would
    // replace "untouched".
    loaded.innerEdit->setText("untouched");
    loaded.derivedEdit->setText("untouched");
    defs.load(loaded.root, 0, "DATA");

    EXPECT_EQ(loaded.lineEdit->text(), "12,5 zł");
    EXPECT_EQ(loaded.labeledEdit->text(), "/home/trader/dźwięki/alarm.wav");
    EXPECT_TRUE(loaded.checkBox->isChecked());
    EXPECT_EQ(loaded.rangedSpin->value(), 17);
    EXPECT_EQ(loaded.wideSpin->value(), -7);
    EXPECT_EQ(loaded.radioGroup->itemIndex(), 2);
    EXPECT_EQ(loaded.comboBox->currentIndex(), 2);
    EXPECT_FALSE(loaded.buyButton->isChecked());
    EXPECT_TRUE(loaded.sellButton->isChecked());
    EXPECT_EQ(loaded.startTime->time(), QTime(8, 5, 9));
    EXPECT_EQ(loaded.pages->currentIndex(), 1);
    EXPECT_TRUE(loaded.pinButton->isChecked());
    EXPECT_EQ(loaded.lastEdit->text(), "after");
    // the frame's edit and the derived edit are no children of the table
    EXPECT_EQ(loaded.innerEdit->text(), "untouched");
    EXPECT_EQ(loaded.derivedEdit->text(), "untouched");

    // the file says it in words a person reads, independent of the locale
    EXPECT_EQ(stored("cbSndKIV"), "1");
    EXPECT_EQ(stored("rbBuy"), "0");
    EXPECT_EQ(stored("csTimeout"), "-7");
    EXPECT_EQ(stored("dtpStart"), "08:05:09");
    for (const char* key : {"edInner", "edDerived", "pnInner"}) EXPECT_EQ(stored(key), kAbsent) << key;
}

TEST_F(Persistence, MissingKeysClearTextsUncheckAndSelectTheFirstItem) {
    // The section exists but none of the form's keys do, so a missing key is tested apart from a
    // missing section.
    store("unrelated", "1");  // the section exists, the form's keys do not
    Form form;
    form.fill();
    defs.load(form.root, 0, "DATA");

    EXPECT_EQ(form.lineEdit->text(), "");
    EXPECT_EQ(form.labeledEdit->text(), "");
    EXPECT_FALSE(form.checkBox->isChecked());
    // A missing number reads as 0, and the spin box's range 1..20 raises it to 1.
    EXPECT_EQ(form.rangedSpin->value(), 1);  // 0 held to 1..20
    EXPECT_EQ(form.wideSpin->value(), 0);
    EXPECT_EQ(form.radioGroup->itemIndex(), 0);
    EXPECT_EQ(form.comboBox->currentIndex(), 0);
    EXPECT_FALSE(form.buyButton->isChecked());
    EXPECT_FALSE(form.sellButton->isChecked());  // also the checked one of an exclusive pair
    // A missing time loads as noon.
    EXPECT_EQ(form.startTime->time(), QTime(12, 0, 0));
    EXPECT_EQ(form.pages->currentIndex(), 0);
    EXPECT_FALSE(form.pinButton->isChecked());
    EXPECT_EQ(form.lastEdit->text(), "");
}

// Each case starts a fresh file holding only the one key plus edAfter, then loads a fresh Form.
// Traced: "35" is clamped to 20, "7 ops" keeps its leading 7, and "abc" reads as 0 and is raised
// to 1. A check box stored as "2" loads checked. "9:00" gives noon, while "08:45" and "9:05:07"
// are accepted.
TEST_F(Persistence, StoredValuesAreReadAsTheirClassReadsThem) {
    struct Case {
        const char* key;
        std::string value;
        std::string expected;  // what the form shows after the load
    };
    const Case cases[] = {
        {"dtpStart", "9:00", "12:00:00"},
        {"dtpStart", "bad:time:x", "12:00:00"},  // and the children after it still load
        {"dtpStart", "", "12:00:00"},
        {"dtpStart", "9:05:07", "09:05:07"},
        {"dtpStart", "23:59:59", "23:59:59"},
        {"dtpStart", "08:45", "08:45:00"},
        {"csMaxOps", "35", "20"},
        {"csMaxOps", "7 ops", "7"},
        {"csMaxOps", "abc", "1"},
        {"csTimeout", "-2000000000", "-2000000000"},
        {"cbSndKIV", "2", "1"},
        {"cbSndKIV", "x", "0"},
        {"rgAuto", "9", "-1"},  // an index outside the items chooses none
        {"rgAuto", "-1", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Without this, a key stored by an earlier case, such as dtpStart, would still be in the
        // file during later cases.
        std::filesystem::remove(ini().path());
        store(c.key, c.value);
        // Checked at the end of the loop body, so a bad value cannot stop the children that follow
        // it from loading.
        store("edAfter", "after");
        Form form;
        defs.load(form.root, 0, "DATA");

        std::string shown;
        if (std::string(c.key) == "dtpStart") shown = form.startTime->time().toString("HH:mm:ss").toStdString();
        if (std::string(c.key) == "csMaxOps") shown = std::to_string(form.rangedSpin->value());
        if (std::string(c.key) == "csTimeout") shown = std::to_string(form.wideSpin->value());
        if (std::string(c.key) == "cbSndKIV") shown = form.checkBox->isChecked() ? "1" : "0";
        if (std::string(c.key) == "rgAuto") shown = std::to_string(form.radioGroup->itemIndex());
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(form.lastEdit->text(), "after");
    }
}

TEST_F(Persistence, AGrayedCheckBoxIsSavedUnchecked) {
    Form form;
    form.checkBox->setTristate(true);
    form.checkBox->setCheckState(Qt::PartiallyChecked);
    // In Qt a partially checked box still reports isChecked() as true. The store nevertheless
    // writes 0, so only a fully checked box is saved as 1.
    ASSERT_TRUE(form.checkBox->isChecked());
    defs.save(form.root, 0, "DATA");
    EXPECT_EQ(stored("cbSndKIV"), "0");
}

TEST_F(Persistence, WithATagOnlyThatTagsChildrenAreReadAndWritten) {
    QWidget sheet;
    auto* untagged = child<QLineEdit>(sheet, "edPlain");
    auto* plainBox = child<QCheckBox>(sheet, "cbPlain");
    auto* otherTag = child<QCheckBox>(sheet, "cbOther", 2);
    auto* tagged = child<QCheckBox>(sheet, "cbSndKIV", 1);
    store("edPlain", "from file");
    store("cbOther", "1");
    store("cbSndKIV", "1");
    untagged->setText("mine");
    plainBox->setChecked(true);

    // With tag 1, only cbSndKIV is loaded. The untagged edit and check box keep what the code gave
    // them, and cbOther's stored 1 is ignored.
    defs.load(sheet, 1, "DATA");
    EXPECT_TRUE(tagged->isChecked());
    EXPECT_EQ(untagged->text(), "mine");
    EXPECT_TRUE(plainBox->isChecked());
    EXPECT_FALSE(otherTag->isChecked());

    tagged->setChecked(false);
    // The save writes only the tagged child. edPlain and cbOther keep their earlier file values,
    // and cbPlain is never written.
    ASSERT_TRUE(defs.save(sheet, 1, "DATA"));
    EXPECT_EQ(stored("cbSndKIV"), "0");
    EXPECT_EQ(stored("edPlain"), "from file");
    EXPECT_EQ(stored("cbPlain"), kAbsent);
    EXPECT_EQ(stored("cbOther"), "1");
}

TEST_F(Persistence, TheCallsSectionIsCurrentOnlyForTheCall) {
    QWidget sheet;
    auto* edit = child<QLineEdit>(sheet, "edName");
    auto* after = child<QLineEdit>(sheet, "edAfter");
    edit->setText("project");
    ASSERT_TRUE(defs.save(sheet, 0, "Panel1"));
    EXPECT_EQ(defs.currentSection, "DATA");
    EXPECT_EQ(stored("edName", "Panel1"), "project");
    EXPECT_EQ(stored("edName"), kAbsent);

    // a handler that fails while the load runs: the section is put back all the same
#if defined(__SANITIZE_ADDRESS__)
    // Qt's code is not exception-safe: the texts it held when the handler threw through it stay
    // allocated. That is Qt's, not what this test looks at.
    __lsan::ScopedDisabler qtKeepsWhatItHeld;
#endif
    store("edAfter", "never read", "Panel1");
    std::string sectionSeen;
    // Records currentSection while the load is writing edName, which shows that "Panel1" is in
    // force during the call.
    QObject::connect(edit, &QLineEdit::textChanged, [&] {
        sectionSeen = defs.currentSection;
        throw std::runtime_error("handler failed");
    });
    // The text is changed with signals blocked so the handler does not fire now. Loading the
    // stored "project" is then a real change, and textChanged fires.
    edit->blockSignals(true);
    edit->setText("other");
    edit->blockSignals(false);
    EXPECT_THROW(defs.load(sheet, 0, "Panel1"), std::runtime_error);
    EXPECT_EQ(sectionSeen, "Panel1");
    EXPECT_EQ(defs.currentSection, "DATA");
    EXPECT_EQ(after->text(), "");
}

TEST_F(Persistence, LongPathsAndEmptyTextsAreKeptWhole) {
    // a 400-byte path with two-byte characters that a cut at 260 would split
    std::string longPath = "/home/trader";
    while (longPath.size() < 400) longPath += "/dźwięki_ąę";
    longPath += "/alarm.wav";
    // and the INI file itself deeper than 260 bytes
    std::filesystem::path folder = test::workDir();
    while (folder.string().size() < 300) folder /= "ustawienia_panelu";
    std::filesystem::create_directories(folder);
    // iniFile also takes a full path, here one deeper than 300 bytes.
    defs.iniFile = folder / kIniName;

    QWidget sheet;
    auto* path = child<LabeledEdit>(sheet, "leSndFile");
    // Never given a text, so it is saved as an empty value. The load then clears "leftover", and
    // the file holds "" rather than no key.
    auto* empty = child<LabeledEdit>(sheet, "leSndOther");
    path->setText(QString::fromStdString(longPath));
    ASSERT_TRUE(defs.save(sheet, 0, "DATA"));
    path->clear();
    empty->setText("leftover");
    defs.load(sheet, 0, "DATA");

    EXPECT_EQ(path->text().toStdString(), longPath);
    EXPECT_EQ(empty->text(), "");
    const platform::IniFile file(defs.iniFile);
    EXPECT_EQ(file.path(), defs.iniFile);
    EXPECT_EQ(file.readString("DATA", "leSndOther", kAbsent), "");
    EXPECT_EQ(file.readString("DATA", "leSndFile", kAbsent), longPath);
}

TEST_F(Persistence, ASaveThatCannotWriteSaysWhyAndTheNextGoodSaveForgetsIt) {
    QWidget sheet;
    child<QLineEdit>(sheet, "edLimit")->setText("12");
    child<QCheckBox>(sheet, "cbSndKIV");
    const std::filesystem::path blocked = test::workDir() / "folder_in_place.ini";
    // A directory standing at the file's path makes the save fail.
    std::filesystem::create_directory(blocked);
    defs.iniFile = blocked;
    EXPECT_FALSE(defs.save(sheet, 0, "DATA"));
    // The error text names the path that could not be written.
    EXPECT_NE(defs.lastErrorText().find(blocked.string()), std::string::npos) << defs.lastErrorText();
    EXPECT_EQ(defs.currentSection, "DATA");

    defs.iniFile = kIniName;
    // The next save that succeeds empties lastErrorText().
    EXPECT_TRUE(defs.save(sheet, 0, "DATA"));
    EXPECT_EQ(defs.lastErrorText(), "");
    EXPECT_EQ(stored("edLimit"), "12");
}

TEST(LabeledEditWidget, CarriesItsLabelAndTakesItAlong) {
    QWidget form;
    auto edit = std::make_unique<LabeledEdit>("Plik dźwięku", &form);
    QPointer<QLabel> label = edit->label();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Plik dźwięku");
    EXPECT_EQ(label->buddy(), edit.get());
    // The edit is also a child of `form`. Deleting it first removes it from the form's children,
    // so the form does not delete it again.
    edit.reset();
    EXPECT_TRUE(label.isNull());
}

TEST(RadioGroupWidget, ItemIndexFollowsTheUsersChoice) {
    RadioGroup group("Tryb");
    group.addItems({"wyłączony", "wszystkie", "wybrane"});
    EXPECT_EQ(group.itemIndex(), -1);
    // Starts at -2, so a signal that never came cannot be mistaken for -1, "no choice".
    int clicked = -2;
    QObject::connect(&group, &RadioGroup::itemClicked, [&](int index) { clicked = index; });
    group.show();
    // The group must be shown and exposed before a mouse click reaches one of its buttons.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));
    QTest::mouseClick(group.item(1), Qt::LeftButton);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(group.itemIndex(), 1);
    group.setItemIndex(-1);
    EXPECT_EQ(group.itemIndex(), -1);
    QTest::mouseClick(group.item(2), Qt::LeftButton);
    EXPECT_EQ(group.itemIndex(), 2);
    EXPECT_FALSE(group.item(1)->isChecked());
}

#include "control_state_store_gtest.moc"
