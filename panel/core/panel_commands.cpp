#include "panel/core/panel_commands.h"

namespace zelvo::panel {

using protocol::CommandLine;
using protocol::CommandWord;

CommandTable PanelCommands::table() {
    auto bind = [this](void (PanelCommands::*handler)(const CommandLine&)) -> CommandHandler {
        return [this, handler](const CommandLine& command) { (this->*handler)(command); };
    };
    return {
        {CommandWord::KIV, bind(&PanelCommands::KIVCommand)},
        {CommandWord::NAME, bind(&PanelCommands::NAMECommand)},
        {CommandWord::ORDM, bind(&PanelCommands::ORDMCommand)},
        {CommandWord::ORDER, bind(&PanelCommands::ORDERCommand)},
        {CommandWord::OK, {}},
        {CommandWord::ACC, bind(&PanelCommands::ACCCommand)},
        {CommandWord::TCK, bind(&PanelCommands::TCKCommand)},
        {CommandWord::SND, bind(&PanelCommands::SNDCommand)},
        {CommandWord::ACTIONS, bind(&PanelCommands::ACTIONSCommand)},
        {CommandWord::ERR, bind(&PanelCommands::tcpERRCommand)},
        {CommandWord::LOG, bind(&PanelCommands::tcpLOGCommand)},
        {CommandWord::ORD, bind(&PanelCommands::ORDCommand)},
        {CommandWord::CLR, bind(&PanelCommands::tcpCLRCommand)},
        {CommandWord::TRADING, bind(&PanelCommands::tcpTRADINGCommand)},
        {CommandWord::SECURITY, bind(&PanelCommands::tcpSECURITYCommand)},
    };
}

void PanelCommands::tcpERRCommand(const CommandLine& command) {
    if (!command.params.empty()) memo_.addLog(command.params[0]);
}

void PanelCommands::tcpLOGCommand(const CommandLine& command) {
    if (!command.params.empty()) memo_.addLog(command.params[0]);
}

// The handlers below change the order, account, instrument and link state that the panel's
// windows show; until that state exists their lines are answered and change nothing.
void PanelCommands::KIVCommand(const CommandLine&) {}
void PanelCommands::NAMECommand(const CommandLine&) {}
void PanelCommands::ORDMCommand(const CommandLine&) {}
void PanelCommands::ORDERCommand(const CommandLine&) {}
void PanelCommands::ACCCommand(const CommandLine&) {}
void PanelCommands::TCKCommand(const CommandLine&) {}
void PanelCommands::SNDCommand(const CommandLine&) {}
void PanelCommands::ACTIONSCommand(const CommandLine&) {}
void PanelCommands::ORDCommand(const CommandLine&) {}
void PanelCommands::tcpCLRCommand(const CommandLine&) {}
void PanelCommands::tcpTRADINGCommand(const CommandLine&) {}
void PanelCommands::tcpSECURITYCommand(const CommandLine&) {}

}  // namespace zelvo::panel
