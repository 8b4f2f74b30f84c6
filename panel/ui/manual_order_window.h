#pragma once
// The manual order window "Zlecenie": instrument, quantity, limit, activation price, validity and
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

class ManualOrderWindow : public QWidget {
    Q_OBJECT
public:
    using Sender = std::function<void(std::string_view message)>;

    ManualOrderWindow(ManualOrderModel& model, Sender send, common::MessageBoxes& boxes, QWidget* parent = nullptr);
    ~ManualOrderWindow() override;

    const ManualOrderForm& form() const { return form_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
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

    QComboBox* tickerBox = nullptr;
    QSpinBox* quantitySpin = nullptr;
    QLineEdit* limitEdit = nullptr;
    QLineEdit* activationEdit = nullptr;
    QComboBox* accountBox = nullptr;
    QCheckBox* defaultAccountBox = nullptr;
    QCheckBox* pkcBox = nullptr;
    QCheckBox* pcrBox = nullptr;
    QCheckBox* activationBox = nullptr;
    QCheckBox* pegBox = nullptr;
    QCheckBox* fixingBox = nullptr;
    QCheckBox* validUntilBox = nullptr;
    QTimeEdit* validUntilTime = nullptr;
    QCheckBox* closeBox = nullptr;
    QPushButton* buyButton = nullptr;
    QPushButton* sellButton = nullptr;
    QLabel* statusLabel = nullptr;
};

}  // namespace zelvo::panel
