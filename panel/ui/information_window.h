#pragma once
// The information window "Informacje": the memo the order reports and the operation-limit report
// are written into, with "&Zapisz..." (to a text file) and "Wyczyść" in its own menu. Created
// hidden; shown and raised by its model, closed by the user, never modal. The memo is the user's
// to edit: what it shows is what is saved.
#include <QMainWindow>

#include <string>
#include <vector>

#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "panel/core/information_window_model.h"

class QAction;
class QPlainTextEdit;

namespace zelvo::panel {

class InformationWindow : public QMainWindow {
    Q_OBJECT
public:
    InformationWindow(InformationWindowModel& model, common::FileDialogs& dialogs, common::MessageBoxes& boxes,
                      QWidget* parent = nullptr);
    ~InformationWindow() override;

    // The memo's lines as they show now.
    std::vector<std::string> memoLines() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void follow(InformationWindowModel::Change change);
    void saveToFile();

    InformationWindowModel& model_;
    common::FileDialogs& dialogs_;
    common::MessageBoxes& boxes_;
    QPlainTextEdit* memo = nullptr;
    QAction* saveItem = nullptr;
    QAction* clearItem = nullptr;
    bool placed_ = false;
};

}  // namespace zelvo::panel
