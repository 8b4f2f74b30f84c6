#pragma once
// The panel's main window: it owns the command server (listening from the moment the window is
// built), the log memo, the command handlers and the state they write (the panel's order list and
// the order box among it); it publishes the server's port when it is first shown, shows the
// library's link state in its caption and icon, and closes itself once the library's connection
// has ended. The user cannot close it. The log memo shows only while its menu item is ticked;
// until then the window keeps the width of its left panel.
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/control_state_store.h"
#include "common/message_boxes.h"
#include "panel/core/command_server.h"
#include "panel/core/library_link.h"
#include "panel/core/link_display.h"
#include "panel/core/log_memo.h"
#include "panel/core/main_menu_actions.h"
#include "panel/core/order_box_actions.h"
#include "panel/core/panel_commands.h"
#include "panel/core/panel_order_list.h"
#include "panel/core/panel_settings.h"
#include "panel/core/panel_state.h"
#include "panel/core/sound_player.h"
#include "panel/core/trading_mode.h"
#include "panel/ui/about_box.h"
#include "panel/ui/clear_protections_dialog.h"
#include "panel/ui/settings_dialog.h"
#include "platform/clock.h"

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

// The panel's settings file, named without a folder (it lives in the user's config folder).
inline constexpr char kSettingsFile[] = "zelvoAB64.ini";

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The program's module objects, which outlive the window.
    struct Modules {
        common::MessageBoxes& boxes;
        common::ControlStateStore& controlStates;
        PanelSettings& settings;
        platform::Clock& clock;
        SoundPlayer& sounds;
    };

    // Builds the window, starts the server listening (throws std::runtime_error when it cannot)
    // and runs the window's creation work: settings file, weekly log move, order list, order box.
    explicit MainWindow(Modules modules, QWidget* parent = nullptr);
    ~MainWindow() override;

    // A CM_ message to the library, shown in the log memo; the "BŁĄD" box when it cannot go.
    void send(std::string_view messageText);
    void addLog(std::string_view text);
    // "Połącz ponownie z KIV": asks the library to log in to the trading application again.
    void LinkKIV();
    // The settings dialog, the clear-protections dialog and the about box, created after this
    // window; until then their menu items do nothing.
    void setSettingsDialog(SettingsDialog* dialog) { settingsDialog_ = dialog; }
    void setClearProtectionsDialog(ClearProtectionsDialog* dialog) { clearProtectionsDialog_ = dialog; }
    void setAboutBox(AboutBox* box) { aboutBox_ = box; }
    // "&Ustawienia...": with a sender (the menu item) the settings dialog is shown modally first;
    // then, with or without one, the library gets the operation rate and the log settings.
    void Ustawienia1Click(QObject* sender);

    std::uint16_t port() const { return tcp_->port(); }
    const CommandServer& tcp() const { return *tcp_; }
    const LogMemo& memo() const { return memo_; }
    PanelState& state() { return state_; }
    OrderBoxActions& orderActions() { return actions_; }
    MainMenuActions& menuActions() { return menuActions_; }
    // The link picture the window's icon shows now (linkPicture::none: the program's own icon).
    int linkPictureShown() const { return pictureShown_; }
    PanelOrderList& orders() { return state_.orders; }
    const PanelOrderList& orders() const { return state_.orders; }
    TradingMode& trading() { return trading_; }
    bool libraryGone() const { return link_.libraryGone(); }

signals:
    // The window closed: the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void FormCreate();
    void firstShown();
    void storePosition();
    void showLinkState();
    void showLogLine(bool droppedOldest);
    void flushMemo();
    void showSendFailure();
    void showWarning(std::string_view caption, std::string_view text);
    void showOrderBoxChange(OrderBox::Change change, int item);
    QWidget* buildInstrumentList(QWidget* parent);
    void buildOptionsMenu(QMenu* opcje);
    // The mode switch's control states, repaint and focus.
    void showModeControls(int tradingMode);
    void buildMainMenu();
    void buildInformationMenu();
    void buildOrderBox(QWidget& parent);
    void showOrderMenus();
    void showLinkPicture(int picture);
    // "&Pokaż okienko logów", after its tick flipped: the memo shows and the window widens, or
    // the memo hides and the window narrows to its left panel.
    void toggleLogMemo();
    // The widths the window may take: any while the memo shows, else only its left panel's.
    void limitWidth();
    int frameWidth() const;

    Modules modules_;
    LogMemo memo_;
    PanelState state_;
    PanelCommands commands_;
    std::unique_ptr<CommandServer> tcp_;
    LibraryLink link_;
    TradingMode trading_;
    OrderBoxActions actions_;
    MainMenuActions menuActions_;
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
