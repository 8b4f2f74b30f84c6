#pragma once
// The panel's command handlers, one per command word, and the handler list the command server
// matches lines against. Handlers change the panel's state; the windows show it.
#include <functional>
#include <string>
#include <string_view>

#include "panel/core/command_dispatcher.h"
#include "panel/core/log_memo.h"
#include "panel/core/panel_settings.h"
#include "panel/core/panel_state.h"
#include "protocol/command_reader.h"

namespace zelvo::panel {

// Today's order operations at which the panel warns.
inline constexpr int kDailyOperationLimit = 2000;
// The link states that raise the link alert: disconnected, logged out, 0x80, off-line, order
// entry closed.
inline constexpr int kLinkErrorMask = 0x58A;

inline constexpr char kLimitCaption[] = "Vexalo";
inline constexpr char kLimitText[] = "Osiągnięto limit operacji w dniu dzisiejszym!";
inline constexpr char kIncompleteOrderText[] = "Otrzymano niepełne informacje o zleceniu! :";
inline constexpr char kSecurityDataText[] = "Niepoprawne dane komendy SECURITY";
inline constexpr char kOrderFailedText[] = "Nie powiodło się złożenie zlecenia";
inline constexpr char kOrderAcceptedText[] = "Zlecenie przyjęte";
inline constexpr char kKivOfflineText[] = "KIV OFF-LINE!";
inline constexpr char kKivNoOrdersText[] = "KIV bez zleceń!";
inline constexpr char kKivNoLinkText[] = "Brak połączenia z KIV!";

// The sound of an SND code's row of the sound table: 1 new, 2 executed, 8 cancelled, 11 link
// lost, 16 rejected, 64 archived, 128 modified, any other code an unknown order state.
SoundEvent soundEventOf(int sndCode);

// What the command handlers reach beyond the panel's state.
struct CommandHooks {
    // Shows a warning box that does not wait for the user: a handler must return at once, or the
    // next lines would be handled inside it.
    std::function<void(std::string_view caption, std::string_view text)> warn;
    // The order box's selection work, run after an ORDER line selected the top item.
    std::function<void()> followSelection;
};

class PanelCommands {
public:
    PanelCommands(LogMemo& memo, const PanelSettings& settings, PanelState& state, CommandHooks hooks = {})
        : memo_(memo), settings_(settings), state_(state), hooks_(std::move(hooks)) {}

    // The 15 words in matching order, each bound to its handler of this object (OK to none).
    CommandTable table();

    void KIVCommand(const protocol::CommandLine& command);
    void NAMECommand(const protocol::CommandLine& command);
    void ORDMCommand(const protocol::CommandLine& command);
    void ORDERCommand(const protocol::CommandLine& command);
    void ACCCommand(const protocol::CommandLine& command);
    void TCKCommand(const protocol::CommandLine& command);
    void SNDCommand(const protocol::CommandLine& command);
    void ACTIONSCommand(const protocol::CommandLine& command);
    // ERR and LOG: the text goes to the log memo.
    void ERRCommand(const protocol::CommandLine& command);
    void LOGCommand(const protocol::CommandLine& command);
    void ORDCommand(const protocol::CommandLine& command);
    void CLRCommand(const protocol::CommandLine& command);
    void TRADINGCommand(const protocol::CommandLine& command);
    void SECURITYCommand(const protocol::CommandLine& command);

private:
    // The failed-order sound (ORDM ERROR, daily limit): only when a file is set.
    void playOrderError();

    LogMemo& memo_;
    const PanelSettings& settings_;
    PanelState& state_;
    CommandHooks hooks_;
};

}  // namespace zelvo::panel
