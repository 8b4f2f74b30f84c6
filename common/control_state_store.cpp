#include "common/control_state_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTime>
#include <QTimeEdit>
#include <QToolButton>
#include <QWidget>
#include <utility>

#include "common/labeled_edit.h"
#include "common/radio_group.h"

namespace zelvo::common {
namespace {

// One child's key in the current file and section.
struct Key {
    const platform::IniFile& ini;
    std::string_view section;
    std::string name;

    std::string text() const { return ini.readString(section, name, ""); }
    int integer() const { return ini.readInt(section, name, 0); }
};

// How one class of child is written and read back.
struct ClassEntry {
    const QMetaObject* type;
    std::string (*value)(QWidget&);
    void (*load)(QWidget&, const Key&);
};

template <class W>
W& as(QWidget& widget) {
    return static_cast<W&>(widget);
}

std::string flag(bool on) { return on ? "1" : "0"; }
std::string number(int n) { return std::to_string(n); }

std::string editText(QWidget& w) { return as<QLineEdit>(w).text().toStdString(); }
void loadEditText(QWidget& w, const Key& key) { as<QLineEdit>(w).setText(QString::fromStdString(key.text())); }

// A text too short to be a time (a missing key included), or one that is no time, gives noon;
// the next children are loaded all the same.
QTime storedTime(const std::string& text) {
    if (text.size() > 4) {
        const QString t = QString::fromStdString(text);
        for (const char* format : {"H:mm:ss", "H:mm"}) {
            const QTime time = QTime::fromString(t, QLatin1String(format));
            if (time.isValid()) return time;
        }
    }
    return QTime(12, 0, 0);
}

// An auto-exclusive radio button refuses to be unchecked; a stored "0" must uncheck it anyway.
void setRadioChecked(QRadioButton& button, bool on) {
    if (on || !button.isChecked() || !button.autoExclusive()) {
        button.setChecked(on);
        return;
    }
    button.setAutoExclusive(false);
    button.setChecked(false);
    button.setAutoExclusive(true);
}

const ClassEntry kClasses[] = {
    {&QLineEdit::staticMetaObject, editText, loadEditText},
    {&LabeledEdit::staticMetaObject, editText, loadEditText},
    // a grayed box is no checked box, though isChecked() says so
    {&QCheckBox::staticMetaObject,
     [](QWidget& w) { return flag(as<QCheckBox>(w).checkState() == Qt::Checked); },
     [](QWidget& w, const Key& k) { as<QCheckBox>(w).setCheckState(k.integer() != 0 ? Qt::Checked : Qt::Unchecked); }},
    {&QSpinBox::staticMetaObject,
     [](QWidget& w) { return number(as<QSpinBox>(w).value()); },
     [](QWidget& w, const Key& k) { as<QSpinBox>(w).setValue(k.integer()); }},
    {&RadioGroup::staticMetaObject,
     [](QWidget& w) { return number(as<RadioGroup>(w).itemIndex()); },
     [](QWidget& w, const Key& k) { as<RadioGroup>(w).setItemIndex(k.integer()); }},
    {&QComboBox::staticMetaObject,
     [](QWidget& w) { return number(as<QComboBox>(w).currentIndex()); },
     [](QWidget& w, const Key& k) { as<QComboBox>(w).setCurrentIndex(k.integer()); }},
    {&QRadioButton::staticMetaObject,
     [](QWidget& w) { return flag(as<QRadioButton>(w).isChecked()); },
     [](QWidget& w, const Key& k) { setRadioChecked(as<QRadioButton>(w), k.integer() != 0); }},
    {&QTimeEdit::staticMetaObject,
     [](QWidget& w) { return as<QTimeEdit>(w).time().toString(QStringLiteral("HH:mm:ss")).toStdString(); },
     [](QWidget& w, const Key& k) { as<QTimeEdit>(w).setTime(storedTime(k.text())); }},
    {&QTabWidget::staticMetaObject,
     [](QWidget& w) { return number(as<QTabWidget>(w).currentIndex()); },
     [](QWidget& w, const Key& k) { as<QTabWidget>(w).setCurrentIndex(k.integer()); }},
    {&QToolButton::staticMetaObject,
     [](QWidget& w) { return flag(as<QToolButton>(w).isChecked()); },
     [](QWidget& w, const Key& k) { as<QToolButton>(w).setChecked(k.integer() != 0); }},
};

// The exact class only: a class derived from one of the table's is not ours to read.
const ClassEntry* entryFor(const QWidget& widget) {
    for (const ClassEntry& entry : kClasses)
        if (widget.metaObject() == entry.type) return &entry;
    return nullptr;
}

// currentSection is the call's section until the call ends, however it ends.
class SectionScope {
public:
    SectionScope(std::string& current, std::string_view section)
        : current_(current), kept_(std::exchange(current, std::string(section))) {}
    ~SectionScope() { current_ = std::move(kept_); }
    SectionScope(const SectionScope&) = delete;
    SectionScope& operator=(const SectionScope&) = delete;

private:
    std::string& current_;
    std::string kept_;
};

template <class Visit>
void forEachVisited(QWidget& container, int tag, Visit&& visit) {
    const auto children = container.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (tag != 0 && child->property(kTagProperty).toInt() != tag) continue;
        const ClassEntry* entry = entryFor(*child);
        // a child without a name has no key of its own
        if (entry == nullptr || child->objectName().isEmpty()) continue;
        visit(*child, *entry, child->objectName().toStdString());
    }
}

}  // namespace

void ControlStateStore::load(QWidget& container, int tag, std::string_view section) {
    SectionScope scope(currentSection, section);
    const platform::IniFile ini = file();
    forEachVisited(container, tag, [&](QWidget& child, const ClassEntry& entry, std::string name) {
        entry.load(child, Key{ini, currentSection, std::move(name)});
    });
}

bool ControlStateStore::save(QWidget& container, int tag, std::string_view section) {
    SectionScope scope(currentSection, section);
    platform::IniFile ini = file();
    error_.clear();
    forEachVisited(container, tag, [&](QWidget& child, const ClassEntry& entry, const std::string& name) {
        const platform::Outcome written = ini.writeString(currentSection, name, entry.value(child));
        if (!written && error_.empty()) error_ = written.error;
    });
    return error_.empty();
}

}  // namespace zelvo::common
