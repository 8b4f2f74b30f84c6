#pragma once
// The about box: the program's name, its version and its picture. Created hidden,
// shown by "O programie..", closed by the user; it has nothing else to do.
#include <QDialog>

namespace zelvo::panel {

inline constexpr char kAboutCaption[] = "Informacje o programie";
inline constexpr char kAboutTitle[] = "Plugin integrujący z Amibrokerem";
inline constexpr char kAboutVersion[] = "Wersja 4.0.0";

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    // Shown in front, not modally; centred the first time.
    void showAbout();

private:
    bool placed_ = false;
};

}  // namespace zelvo::panel
