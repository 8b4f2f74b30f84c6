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

constexpr char kIniName[] = "zelvoAB64.ini";
constexpr char kAbsent[] = "<absent>";

// A line edit of a class of its own: not the table's QLineEdit.
class DerivedEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

template <class W>
W* child(QWidget& parent, const char* name, int tag = 0) {
    auto* w = new W(&parent);
    w->setObjectName(QString::fromLatin1(name));
    if (tag != 0) w->setProperty(common::kTagProperty, tag);
    return w;
}

// One child of every class of the table, plus a frame with an edit inside and a derived edit.
struct Form {
    QWidget root;
    QLineEdit* edLimit = child<QLineEdit>(root, "edLimit");
    LabeledEdit* leSndFile = child<LabeledEdit>(root, "leSndFile");
    QCheckBox* cbSndKIV = child<QCheckBox>(root, "cbSndKIV");
    QSpinBox* csMaxOps = child<QSpinBox>(root, "csMaxOps");
    QSpinBox* csTimeout = child<QSpinBox>(root, "csTimeout");
    RadioGroup* rgAuto = child<RadioGroup>(root, "rgAuto");
    QComboBox* cmbOrder = child<QComboBox>(root, "cmbOrder");
    QRadioButton* rbBuy = child<QRadioButton>(root, "rbBuy");
    QRadioButton* rbSell = child<QRadioButton>(root, "rbSell");
    QTimeEdit* dtpStart = child<QTimeEdit>(root, "dtpStart");
    QTabWidget* pcPages = child<QTabWidget>(root, "pcPages");
    QToolButton* sbPin = child<QToolButton>(root, "sbPin");
    QFrame* pnInner = child<QFrame>(root, "pnInner");
    QLineEdit* edInner = child<QLineEdit>(*pnInner, "edInner");
    DerivedEdit* edDerived = child<DerivedEdit>(root, "edDerived");
    QLineEdit* edAfter = child<QLineEdit>(root, "edAfter");  // the last child

    Form() {
        csMaxOps->setRange(1, 20);
        csTimeout->setRange(INT_MIN, INT_MAX);
        rgAuto->addItems({"wyłączony", "wszystkie", "wybrane", "formuła"});
        cmbOrder->addItems({"PKC", "PCR", "Limit"});
        pcPages->addTab(new QWidget, "Zlecenia");
        pcPages->addTab(new QWidget, "Dźwięki");
        pcPages->addTab(new QWidget, "Inne");
        sbPin->setCheckable(true);
    }

    // Values no fresh form has.
    void fill() {
        edLimit->setText("12,5 zł");
        leSndFile->setText("/home/trader/dźwięki/alarm.wav");
        cbSndKIV->setChecked(true);
        csMaxOps->setValue(17);
        csTimeout->setValue(-7);
        rgAuto->setItemIndex(2);
        cmbOrder->setCurrentIndex(2);
        rbSell->setChecked(true);
        dtpStart->setTime(QTime(8, 5, 9));
        pcPages->setCurrentIndex(1);
        sbPin->setChecked(true);
        edInner->setText("inner");
        edDerived->setText("derived");
        edAfter->setText("after");
    }
};

class Persistence : public ::testing::Test {
protected:
    Persistence() {
        defs.iniFile = kIniName;
        std::filesystem::remove(ini().path());  // each case starts without the file
    }

    platform::IniFile ini() const { return platform::IniFile(kIniName); }
    std::string stored(const char* key, const char* section = "DATA") const {
        return ini().readString(section, key, kAbsent);
    }
    void store(const char* key, const std::string& value, const char* section = "DATA") {
        ASSERT_TRUE(ini().writeString(section, key, value));
    }

    ControlStateStore defs;
};

}  // namespace

TEST_F(Persistence, EveryClassOfTheTableRoundTripsThroughTheFile) {
    Form saved;
    saved.fill();
    ASSERT_TRUE(defs.save(saved.root, 0, "DATA"));
    EXPECT_TRUE(std::filesystem::exists(test::configDir() / "zelvo" / kIniName));

    Form loaded;
    loaded.edInner->setText("untouched");
    loaded.edDerived->setText("untouched");
    defs.load(loaded.root, 0, "DATA");

    EXPECT_EQ(loaded.edLimit->text(), "12,5 zł");
    EXPECT_EQ(loaded.leSndFile->text(), "/home/trader/dźwięki/alarm.wav");
    EXPECT_TRUE(loaded.cbSndKIV->isChecked());
    EXPECT_EQ(loaded.csMaxOps->value(), 17);
    EXPECT_EQ(loaded.csTimeout->value(), -7);
    EXPECT_EQ(loaded.rgAuto->itemIndex(), 2);
    EXPECT_EQ(loaded.cmbOrder->currentIndex(), 2);
    EXPECT_FALSE(loaded.rbBuy->isChecked());
    EXPECT_TRUE(loaded.rbSell->isChecked());
    EXPECT_EQ(loaded.dtpStart->time(), QTime(8, 5, 9));
    EXPECT_EQ(loaded.pcPages->currentIndex(), 1);
    EXPECT_TRUE(loaded.sbPin->isChecked());
    EXPECT_EQ(loaded.edAfter->text(), "after");
    // the frame's edit and the derived edit are no children of the table
    EXPECT_EQ(loaded.edInner->text(), "untouched");
    EXPECT_EQ(loaded.edDerived->text(), "untouched");

    // the file says it in words a person reads, independent of the locale
    EXPECT_EQ(stored("cbSndKIV"), "1");
    EXPECT_EQ(stored("rbBuy"), "0");
    EXPECT_EQ(stored("csTimeout"), "-7");
    EXPECT_EQ(stored("dtpStart"), "08:05:09");
    for (const char* key : {"edInner", "edDerived", "pnInner"}) EXPECT_EQ(stored(key), kAbsent) << key;
}

TEST_F(Persistence, MissingKeysClearTextsUncheckAndSelectTheFirstItem) {
    store("unrelated", "1");  // the section exists, the form's keys do not
    Form form;
    form.fill();
    defs.load(form.root, 0, "DATA");

    EXPECT_EQ(form.edLimit->text(), "");
    EXPECT_EQ(form.leSndFile->text(), "");
    EXPECT_FALSE(form.cbSndKIV->isChecked());
    EXPECT_EQ(form.csMaxOps->value(), 1);  // 0 held to 1..20
    EXPECT_EQ(form.csTimeout->value(), 0);
    EXPECT_EQ(form.rgAuto->itemIndex(), 0);
    EXPECT_EQ(form.cmbOrder->currentIndex(), 0);
    EXPECT_FALSE(form.rbBuy->isChecked());
    EXPECT_FALSE(form.rbSell->isChecked());  // also the checked one of an exclusive pair
    EXPECT_EQ(form.dtpStart->time(), QTime(12, 0, 0));
    EXPECT_EQ(form.pcPages->currentIndex(), 0);
    EXPECT_FALSE(form.sbPin->isChecked());
    EXPECT_EQ(form.edAfter->text(), "");
}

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
        std::filesystem::remove(ini().path());
        store(c.key, c.value);
        store("edAfter", "after");
        Form form;
        defs.load(form.root, 0, "DATA");

        std::string shown;
        if (std::string(c.key) == "dtpStart") shown = form.dtpStart->time().toString("HH:mm:ss").toStdString();
        if (std::string(c.key) == "csMaxOps") shown = std::to_string(form.csMaxOps->value());
        if (std::string(c.key) == "csTimeout") shown = std::to_string(form.csTimeout->value());
        if (std::string(c.key) == "cbSndKIV") shown = form.cbSndKIV->isChecked() ? "1" : "0";
        if (std::string(c.key) == "rgAuto") shown = std::to_string(form.rgAuto->itemIndex());
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(form.edAfter->text(), "after");
    }
}

TEST_F(Persistence, AGrayedCheckBoxIsSavedUnchecked) {
    Form form;
    form.cbSndKIV->setTristate(true);
    form.cbSndKIV->setCheckState(Qt::PartiallyChecked);
    ASSERT_TRUE(form.cbSndKIV->isChecked());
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

    defs.load(sheet, 1, "DATA");
    EXPECT_TRUE(tagged->isChecked());
    EXPECT_EQ(untagged->text(), "mine");
    EXPECT_TRUE(plainBox->isChecked());
    EXPECT_FALSE(otherTag->isChecked());

    tagged->setChecked(false);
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
    QObject::connect(edit, &QLineEdit::textChanged, [&] {
        sectionSeen = defs.currentSection;
        throw std::runtime_error("handler failed");
    });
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
    defs.iniFile = folder / kIniName;

    QWidget sheet;
    auto* path = child<LabeledEdit>(sheet, "leSndFile");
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
    std::filesystem::create_directory(blocked);
    defs.iniFile = blocked;
    EXPECT_FALSE(defs.save(sheet, 0, "DATA"));
    EXPECT_NE(defs.lastErrorText().find(blocked.string()), std::string::npos) << defs.lastErrorText();
    EXPECT_EQ(defs.currentSection, "DATA");

    defs.iniFile = kIniName;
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
    edit.reset();
    EXPECT_TRUE(label.isNull());
}

TEST(RadioGroupWidget, ItemIndexFollowsTheUsersChoice) {
    RadioGroup group("Tryb");
    group.addItems({"wyłączony", "wszystkie", "wybrane"});
    EXPECT_EQ(group.itemIndex(), -1);
    int clicked = -2;
    QObject::connect(&group, &RadioGroup::itemClicked, [&](int index) { clicked = index; });
    group.show();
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
