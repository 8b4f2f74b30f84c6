#pragma once
// The manual order window `TfmOrder`: instrument, quantity, limit, activation price, validity and
// account, and the buttons "KUP" and "SPRZEDAJ". It forwards every entry to its logic in
// `ManualOrderForm` and paints that state back; its lists and status line follow the model the
// command handlers write. Created hidden; shown by "&Nowe", never modal.
#include <QPalette>
#include <QWidget>

#include <functional>
#include <string_view>

#include "common/message_boxes.h"
#include "panel/core/manual_order_form.h"
#include "panel/core/manual_order_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;

namespace zelvo::panel {

inline constexpr char kManualOrderCaption[] = "Zlecenie";

class TfmOrder : public QWidget {
    Q_OBJECT
public:
    using Sender = std::function<void(std::string_view message)>;

    TfmOrder(ManualOrderModel& model, Sender send, common::MessageBoxes& boxes, QWidget* parent = nullptr);
    ~TfmOrder() override;

    const ManualOrderForm& form() const { return form_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildForm();
    void connectEntries();
    // The logic's state on the widgets: enabled states, the edits' colours, the buttons.
    void paint();
    void follow(ManualOrderModel::Change change);
    void showList(QComboBox& combo, const std::vector<std::string>& items);
    void showStatus();
    QCheckBox* optionBox(OrderOption option) const;

    ManualOrderModel& model_;
    common::MessageBoxes& boxes_;
    ManualOrderForm form_;
    QPalette editPalette_;  // an edit's own colours
    bool placed_ = false;

    QComboBox* cmbTickers = nullptr;
    QSpinBox* csCount = nullptr;
    QLineEdit* edLimit = nullptr;
    QLineEdit* edLimakt = nullptr;
    QComboBox* cmbAccount = nullptr;
    QCheckBox* cbAccount = nullptr;
    QCheckBox* cbPKC = nullptr;
    QCheckBox* cbPCR = nullptr;
    QCheckBox* cbLimakt = nullptr;
    QCheckBox* cbPEG = nullptr;
    QCheckBox* cbFIX = nullptr;
    QCheckBox* cbWDC = nullptr;
    QTimeEdit* tmWDC = nullptr;
    QCheckBox* cbClose = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* lbStatus = nullptr;
};

}  // namespace zelvo::panel
