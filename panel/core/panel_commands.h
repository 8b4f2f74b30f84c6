#pragma once
// The panel's command handlers, one per command word, and the handler list the command server
// matches lines against. Handlers change the panel's state; the windows show it.
#include "panel/core/command_dispatcher.h"
#include "panel/core/log_memo.h"
#include "protocol/command_reader.h"

namespace zelvo::panel {

class PanelCommands {
public:
    explicit PanelCommands(LogMemo& memo) : memo_(memo) {}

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
    void tcpERRCommand(const protocol::CommandLine& command);
    void tcpLOGCommand(const protocol::CommandLine& command);
    void ORDCommand(const protocol::CommandLine& command);
    void tcpCLRCommand(const protocol::CommandLine& command);
    void tcpTRADINGCommand(const protocol::CommandLine& command);
    void tcpSECURITYCommand(const protocol::CommandLine& command);

private:
    LogMemo& memo_;
};

}  // namespace zelvo::panel
