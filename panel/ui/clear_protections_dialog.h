#pragma once
// The clear-protections dialog: the main window's instruments with a check box each; "&Wyczyść
// zabezpieczenia" sends one CM_RES_SEC per ticked instrument and closes, "&Anuluj" closes. Modal,
// opened only from the main menu; every opening lists the instruments anew.
#include <QDialog>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "panel/core/instrument_rows.h"

class QPushButton;
class QTableWidget;

namespace zelvo::panel {

class ClearProtectionsDialog : public QDialog {
    Q_OBJECT
public:
    using Send = std::function<void(std::string_view message)>;
    ClearProtectionsDialog(const InstrumentRows& rows, Send send, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void listInstruments();
    void clearTicked();

    const InstrumentRows& rows_;
    Send send_;
    std::vector<std::string> listed_;
    QTableWidget* instrumentList = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* cancelButton = nullptr;
    bool placed_ = false;
};

}  // namespace zelvo::panel
