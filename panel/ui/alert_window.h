#pragma once
// The alert window: "UWAGA!" and the alert text on an orange panel, with "OK". The KIV handler's
// model shows and hides it; OK and the close box hide it. Never modal.
#include <QDialog>

#include "panel/core/alert_window_model.h"

class QLabel;
class QPushButton;

namespace zelvo::panel {

inline constexpr char kAlertCaption[] = "UWAGA!";

class AlertWindow : public QDialog {
    Q_OBJECT
public:
    explicit AlertWindow(AlertWindowModel& model, QWidget* parent = nullptr);
    ~AlertWindow() override;

    // OK, Escape and the close box all hide it through the model.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void follow();

    AlertWindowModel& model_;
    QLabel* textLabel = nullptr;
    QPushButton* okButton = nullptr;
    bool placed_ = false;
};

}  // namespace zelvo::panel
