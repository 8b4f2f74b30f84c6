#pragma once
// The order-details window "Informacje o zleceniu": one grid of labels and values that shows the
// model's order. Created hidden; shown by "Informacje", closed by the user, never modal.
#include <QWidget>

#include "panel/core/order_details_model.h"

class QTableWidget;

namespace zelvo::panel {

class OrderDetailsWindow : public QWidget {
    Q_OBJECT
public:
    explicit OrderDetailsWindow(OrderDetailsModel& model, QWidget* parent = nullptr);
    ~OrderDetailsWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void follow(OrderDetailsModel::Change change);
    void showGrid();

    OrderDetailsModel& model_;
    QTableWidget* grid = nullptr;
    bool placed_ = false;
};

}  // namespace zelvo::panel
