#pragma once
// The texts of the command lines, library to panel, as the panel's handlers read them. Numbers
// are written without regard to the locale; texts that came from a peer lose CR, LF and NUL.
// Each answer is the command text only: frameCommandLine adds the line end and terminator.
#include <string>
#include <string_view>

namespace zelvo::protocol {

// SND codes the library sends besides an order's own status (which goes as its number).
namespace snd {
constexpr int kStatusUnanswered = 11;  // the trading application left the status question unanswered
constexpr int kActionFailed = 1024;    // an order action failed, or an order's state is unknown
}  // namespace snd

}  // namespace zelvo::protocol

namespace zelvo::protocol::cmd {

std::string kiv(int statusKIV);                 // "KIV %d"
std::string name(std::string_view ticker);      // "NAME %s"
std::string snd(int sndCode);                   // "SND %d"
std::string actions(int countActions);          // "ACTIONS %d"
// "ACC %s CASH=%.2lf FREE=%.2lf TYPE=%d"
std::string acc(std::string_view account, double cash, double freeDeposit, int accountType);
std::string tckStart();                                                  // "TCK"
std::string tck(std::string_view ticker, int quantity, int blocked);     // "TCK %s %d" or "TCK %s %d (%d)"
std::string ordm(std::string_view ordId);       // "ORDM %s"
std::string ordmError();                        // "ORDM ERROR"
std::string err(std::string_view text);         // "ERR %s" (the caller adds a closing Q where one belongs)
std::string log(std::string_view prefix, std::string_view text, std::string_view detail);  // "LOG %s %s %sX"
std::string clr();                              // "CLR Wyczyszczono stan zleceń - zmiana dat!Q"
std::string trading(std::string_view ticker, int flag);     // "TRADING %s %d "
std::string security(std::string_view ticker, int bits);    // "SECURITY %s %d "
std::string ord(int date, int time, std::string_view report);  // "ORD [%8d %06d] " and the report
std::string ok();                               // "OK"

}  // namespace zelvo::protocol::cmd
