#pragma once
// Command lines for the panel, as the log, the order book, the accounts and the FIXML session
// hand them over. The panel link is the one implementation; Plugin wires it.
#include <string>

namespace zelvo {

class LogBatch;

class PanelLines {
public:
    // Appends a command text (without line end) for the panel and logs it (level 0). Never
    // blocks on the panel; takes the command-queue lock (5).
    virtual void queueCommand(std::string text) = 0;
    // Appends the batch's entries to the log in one write and queues its lines, under the
    // command-queue lock (5), so the log shows them in queue order.
    virtual void queueBatch(LogBatch& batch) = 0;

protected:
    ~PanelLines() = default;
};

}  // namespace zelvo
