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
#include "panel/ui/tfm_program.h"
#include "panel/ui/tfm_security.h"
#include "panel/ui/tfm_setup.h"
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

class TfmTarvisor : public QMainWindow {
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
    explicit TfmTarvisor(Modules modules, QWidget* parent = nullptr);
    ~TfmTarvisor() override;

    // A CM_ message to the library, shown in the log memo; the "BŁĄD" box when it cannot go.
    void send(std::string_view messageText);
    void addLog(std::string_view text);
    // "Połącz ponownie z KIV": asks the library to log in to the trading application again.
    void LinkKIV();
    // The settings dialog, the clear-protections dialog and the about box, created after this
    // window; until then their menu items do nothing.
    void setSetupDialog(TfmSetup* dialog) { fmSetup_ = dialog; }
    void setSecurityDialog(TfmSecurity* dialog) { fmSecurity_ = dialog; }
    void setAboutBox(TfmProgram* box) { fmProgram_ = box; }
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
    PanelOrderList& Orders() { return state_.Orders; }
    const PanelOrderList& Orders() const { return state_.Orders; }
    TradingMode& trading() { return trading_; }
    bool forceClose() const { return link_.forceClose(); }

signals:
    // The window closed: the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildForm();
    void FormCreate();
    void FormShow();
    void FormClose();
    void Timer1Timer();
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
    void mnPakazLogiClick();
    // The widths the window may take: any while the memo shows, else only its left panel's.
    void FormCanResize();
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
    QPointer<TfmSetup> fmSetup_;
    QPointer<TfmSecurity> fmSecurity_;
    QPointer<TfmProgram> fmProgram_;

    std::vector<QPixmap> ilKIV;
    QIcon programIcon_;
    LinkDisplay display_;
    int tickCount = 0;
    int pictureShown_ = linkPicture::none;

    QWidget* Panel2 = nullptr;
    common::RadioGroup* rgAuto = nullptr;
    QTableView* lvAktywne = nullptr;
    InstrumentListModel* lvAktywneModel_ = nullptr;
    QMenu* popTickers = nullptr;
    QAction* Zaznacz = nullptr;
    QAction* Odznacz = nullptr;
    QAction* Ustawienia2 = nullptr;
    QAction* trybtestowy = nullptr;
    QAction* mnTraceMode = nullptr;
    OrderCombo* cmbOrder = nullptr;
    QMenu* popOrder = nullptr;
    QAction* Informacje2 = nullptr;
    QAction* Odwie1 = nullptr;
    QAction* Anuluj1 = nullptr;
    QAction* Nowe1 = nullptr;
    QAction* Anulujwszystkie1 = nullptr;
    QAction* Ozleceniach1 = nullptr;
    QAction* Okontach1 = nullptr;
    QAction* Olimitach1 = nullptr;
    QAction* Oprogramie1 = nullptr;
    QAction* mnPakazLogi = nullptr;
    QAction* Wyczyzabezpieczenia1 = nullptr;
    QAction* Wycisz1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QTimer* Timer1 = nullptr;
    QAction* mnLinkKIV = nullptr;

    std::size_t memoLines_ = 0;    // lines Memo1 shows
    std::size_t memoAdded_ = 0;    // lines added to the memo since Memo1 last caught up
    std::size_t memoDropped_ = 0;  // oldest lines dropped meanwhile
    bool memoFlushPending_ = false;
    bool shown_ = false;
    bool closing_ = false;  // only the panel itself closes the window
};

}  // namespace zelvo::panel
