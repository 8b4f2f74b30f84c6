#pragma once
// The information window `TfmInfo`: the memo the order reports and the operation-limit report
// are written into, with "&Zapisz..." (to a text file) and "Wyczyść" in its own menu. Created
// hidden; shown and raised by its model, closed by the user, never modal. The memo is the user's
// to edit: what it shows is what is saved.
#include <QMainWindow>

#include <string>
#include <vector>

#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "panel/core/info_window_model.h"

class QAction;
class QPlainTextEdit;

namespace zelvo::panel {

class TfmInfo : public QMainWindow {
    Q_OBJECT
public:
    TfmInfo(InfoWindowModel& model, common::FileDialogs& dialogs, common::MessageBoxes& boxes,
            QWidget* parent = nullptr);
    ~TfmInfo() override;

    // The memo's lines as they show now.
    std::vector<std::string> memoLines() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void follow(InfoWindowModel::Change change);
    void Zapisz1Click();

    InfoWindowModel& model_;
    common::FileDialogs& dialogs_;
    common::MessageBoxes& boxes_;
    QPlainTextEdit* memo = nullptr;
    QAction* Zapisz1 = nullptr;
    QAction* Wyczy1 = nullptr;
    bool placed_ = false;
};

}  // namespace zelvo::panel
