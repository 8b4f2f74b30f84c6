#pragma once
// The order-details window `TfmOrderInfo`: one grid `sgOrder` of labels and values that shows
// the model's order. Created hidden; shown by "Informacje", closed by the user, never modal.
#include <QWidget>

#include "panel/core/order_info_model.h"

class QTableWidget;

namespace zelvo::panel {

class TfmOrderInfo : public QWidget {
    Q_OBJECT
public:
    explicit TfmOrderInfo(OrderInfoModel& model, QWidget* parent = nullptr);
    ~TfmOrderInfo() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void follow(OrderInfoModel::Change change);
    void showGrid();

    OrderInfoModel& model_;
    QTableWidget* sgOrder = nullptr;
    bool placed_ = false;
};

}  // namespace zelvo::panel
