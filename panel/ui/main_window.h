#pragma once
// The panel's main window, a view of the panel's core: the library's link state in its caption
// and icon, the trading mode, the order box with its pop-up, the instrument list with its pop-up,
// the log memo, the main menu. It publishes the core's port when it is first shown and closes
// itself once the library's connection has ended; the user cannot close it. The log memo shows
// only while its menu item is ticked; until then the window keeps the width of its left panel.
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include <cstddef>
#include <string_view>
#include <vector>

#include "common/message_boxes.h"
#include "panel/core/link_display.h"
#include "panel/core/order_box.h"
#include "panel/core/panel_core.h"
#include "panel/ui/about_box.h"
#include "panel/ui/clear_protections_dialog.h"
#include "panel/ui/settings_dialog.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QTableView;
class QTimer;

namespace zelvo::common {
class RadioGroup;
}

namespace zelvo::panel {

class InstrumentListModel;
class OrderCombo;

class MainWindow : public QMainWindow, private PanelCore::Listener {
    Q_OBJECT
public:
    // Shows what the core holds and follows it from now on; `boxes` shows the boxes it asks for.
    MainWindow(PanelCore& core, common::MessageBoxes& boxes, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The settings dialog, the clear-protections dialog and the about box, created after this
    // window; until then their menu items do nothing.
    void setSettingsDialog(SettingsDialog* dialog) { settingsDialog_ = dialog; }
    void setClearProtectionsDialog(ClearProtectionsDialog* dialog) { clearProtectionsDialog_ = dialog; }
    void setAboutBox(AboutBox* box) { aboutBox_ = box; }

    // The link picture the window's icon shows now (linkPicture::none: the program's own icon).
    int linkPictureShown() const { return pictureShown_; }

signals:
    // The window closed: the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What the core tells.
    void logLineAdded(bool droppedOldest) override;
    void orderBoxChanged(OrderBox::Change change, int item) override;
    // The mode switch's control states, repaint and focus.
    void tradingModeSwitched(int tradingMode) override;
    void orderMenusChanged() override;
    void silenceChanged() override;
    void warning(std::string_view caption, std::string_view text) override;
    void sendFailed() override;

    void buildWindow();
    void buildMainMenu();
    void buildInformationMenu();
    void buildOptionsMenu(QMenu* opcje);
    void buildOrderBox(QWidget& parent);
    QWidget* buildInstrumentList(QWidget* parent);
    // "&Ustawienia...": the settings dialog modally, then the settings to the library.
    void openSettings();
    void restorePosition();
    void storePosition();
    // Every tick of the blink timer: the caption and the link picture, and the window's close
    // once the library has gone.
    void showLinkState();
    void showLinkPicture(int picture);
    void flushMemo();
    // "&Pokaż okienko logów", after its tick flipped: the memo shows and the window widens, or
    // the memo hides and the window narrows to its left panel.
    void toggleLogMemo();
    // The widths the window may take: any while the memo shows, else only its left panel's.
    void limitWidth();
    int frameWidth() const;

    PanelCore& core_;
    common::MessageBoxes& boxes_;
    QPointer<SettingsDialog> settingsDialog_;
    QPointer<ClearProtectionsDialog> clearProtectionsDialog_;
    QPointer<AboutBox> aboutBox_;

    std::vector<QPixmap> linkIcons_;
    QIcon programIcon_;
    LinkDisplay display_;
    int ticks_ = 0;
    int pictureShown_ = linkPicture::none;

    QWidget* leftPanel = nullptr;
    common::RadioGroup* modeGroup = nullptr;
    QTableView* instrumentList = nullptr;
    InstrumentListModel* instrumentModel_ = nullptr;
    QMenu* instrumentMenu = nullptr;
    QAction* selectAllItem = nullptr;
    QAction* unselectAllItem = nullptr;
    QAction* settingsItem = nullptr;
    QAction* testModeItem = nullptr;
    QAction* traceModeItem = nullptr;
    OrderCombo* orderBox = nullptr;
    QMenu* orderMenu = nullptr;
    QAction* detailsItem = nullptr;
    QAction* refreshItem = nullptr;
    QAction* cancelItem = nullptr;
    QAction* newOrderItem = nullptr;
    QAction* cancelAllItem = nullptr;
    QAction* orderReportsItem = nullptr;
    QAction* accountsItem = nullptr;
    QAction* limitsItem = nullptr;
    QAction* aboutItem = nullptr;
    QAction* showLogItem = nullptr;
    QAction* clearProtectionsItem = nullptr;
    QAction* silenceItem = nullptr;
    QPlainTextEdit* logMemo = nullptr;
    QTimer* blinkTimer = nullptr;
    QAction* reconnectItem = nullptr;

    std::size_t memoLines_ = 0;    // lines logMemo shows
    std::size_t memoAdded_ = 0;    // lines added to the memo since logMemo last caught up
    std::size_t memoDropped_ = 0;  // oldest lines dropped meanwhile
    bool memoFlushPending_ = false;
    bool shown_ = false;
    bool closing_ = false;  // only the panel itself closes the window
};

}  // namespace zelvo::panel
