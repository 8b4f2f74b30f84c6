/*
 * Turns the result of a single-instance lock attempt into the caption and text of the box to show,
 * or nothing when the lock was acquired.
 */
#include "panel/core/start_refusal.h"

#include "platform/sys_error.h"

namespace zelvo::panel {

std::optional<StartRefusal> startRefusal(const platform::InstanceLock::Attempt& attempt) {
    using Result = platform::InstanceLock::Result;
    switch (attempt.result) {
    case Result::Acquired:
        return std::nullopt;
    case Result::HeldByAnother:
        return StartRefusal{kSecondInstanceCaption, kSecondInstanceText, false};
    case Result::Failed:
        // Failed leaves the switch so that the error text can be built below.
        break;
    }
    const platform::Outcome& failure = attempt.failure;
    // A nonzero system error number wins; the outcome's own error text is used only when errnum is
    // 0.
    const std::string reason = failure.errnum != 0 ? platform::errnoText(failure.errnum) : failure.error;
    // The text is kLockFailedText, then the folder, ":\r\n" and the reason; error is true for this
    // case only.
    return StartRefusal{kSecondInstanceCaption,
                        std::string(kLockFailedText) + attempt.folder.string() + ":\r\n" + reason, true};
}

}  // namespace zelvo::panel
