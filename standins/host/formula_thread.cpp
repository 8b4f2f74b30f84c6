#include "standins/host/formula_thread.h"

namespace zelvo::host {
namespace {
// Per thread by nature: the host answers chart questions for the thread that asks.
thread_local FormulaThread* current = nullptr;
}  // namespace

FormulaThread* currentFormulaThread() { return current; }

FormulaThreadScope::FormulaThreadScope(int number) : previous_(current) {
    thread_.number = number;
    current = &thread_;
}

FormulaThreadScope::~FormulaThreadScope() { current = previous_; }

std::string threadLinePrefix() {
    if (!current) return "[?] ";
    if (current->number == 0) return {};
    return std::string("[").append(std::to_string(current->number)).append("] ");
}

}  // namespace zelvo::host
