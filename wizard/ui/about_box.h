#pragma once
// The about box: the program's logo and name, its author, and a text on what the wizard does and
// what its user must keep in mind, rebuilt each time the box is shown.
#include <QDialog>

class QLabel;
class QPushButton;

namespace zelvo::wizard::ui {

class RichEdit;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillText();

    QLabel* logo = nullptr;
    QLabel* programName = nullptr;
    QLabel* author = nullptr;
    QLabel* contact = nullptr;
    RichEdit* infoText = nullptr;
    QPushButton* closeButton = nullptr;
};

}  // namespace zelvo::wizard::ui
