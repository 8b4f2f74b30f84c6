#pragma once
// The about box: the program's logo and name, its author, and a text on what the wizard does and
// what its user must keep in mind, rebuilt each time the box is shown.
#include <QDialog>

class QLabel;
class QPushButton;

namespace zelvo::wizard::ui {

class RichEdit;

class TfmInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfmInfo(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    QLabel* Image1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    RichEdit* reInfo = nullptr;
    QPushButton* Button1 = nullptr;
};

}  // namespace zelvo::wizard::ui
