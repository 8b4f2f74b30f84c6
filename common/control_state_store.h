#pragma once
// Control-state persistence: the values of a container's direct child widgets kept in one section
// of an INI file, one key per widget named after its objectName, chosen by the widget's exact class.
// Panel and wizard each hold one ControlStateStore for the whole program and use it from the UI thread.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ini_file.h"

class QWidget;

namespace zelvo::common {

// The dynamic property that picks children by tag (an int; a widget without it has tag 0).
inline constexpr char kTagProperty[] = "tag";

class ControlStateStore {
public:
    // The INI file every call reads and writes: a name without a folder lives in the user's
    // config folder. Callers set it before the first call and use it for their own keys too.
    std::filesystem::path iniFile;
    // The current section. Load and save set it to their section for the length of the call.
    std::string currentSection = "DATA";

    // Visits the container's direct child widgets in creation order (all of them for tag 0,
    // otherwise those whose tag equals `tag`) and, for a child whose class is one of the table's
    // exactly, puts its stored value into it: QLineEdit and LabeledEdit text, QCheckBox,
    // QRadioButton and QToolButton checked, QSpinBox value (held to its range), RadioGroup item
    // index (none for one outside its items), QComboBox and QTabWidget current index, QTimeEdit
    // time. A missing key reads as an empty text or 0; a time that is missing, of 4 characters or
    // fewer, or unreadable as H:mm:ss or H:mm reads as 12:00:00.
    void load(QWidget& container, int tag, std::string_view section);

    // Writes the value of every child the load would visit, changed or not ("1"/"0" for checked,
    // decimal integers, times as HH:mm:ss); an empty text is written as an empty value. false
    // when a write failed (the other keys are still written); lastErrorText() then says why.
    bool save(QWidget& container, int tag, std::string_view section);
    // Why the last save failed (its first failed write); empty after a save that wrote every key.
    const std::string& lastErrorText() const { return error_; }

    // The file for single-key reads and writes under currentSection.
    platform::IniFile file() const { return platform::IniFile(iniFile); }

private:
    std::string error_;
};

}  // namespace zelvo::common
