#pragma once
// Why a panel that starts goes no further: another panel holds the single-instance lock, or the
// lock cannot be tried at all (its folder cannot be written, say). Either way the user is told in
// a box, and the panel ends without listening, publishing a port or writing a file.
#include <optional>
#include <string>

#include "platform/instance_lock.h"

namespace zelvo::panel {

inline constexpr char kInstanceLockName[] = "kivTarvisorMutex";
inline constexpr char kSecondInstanceCaption[] = "kivTarvisor";
inline constexpr char kSecondInstanceText[] =
    "Wykryto uruchomioną aplikację kivTarvisor!\r\n"
    "Dopuszczalne jest istnienie tylko jednej instancji programu w systemie.";
// followed by the folder, a colon, a line end and the system's reason
inline constexpr char kLockFailedText[] =
    "Nie można uruchomić aplikacji kivTarvisor!\r\n"
    "Nie da się utworzyć pliku blokady w folderze ";

struct StartRefusal {
    std::string caption;
    std::string text;
    bool error = false;  // the lock could not be tried: an error, not the second panel's note
};

// Nothing when the lock was taken.
std::optional<StartRefusal> startRefusal(const platform::InstanceLock::Attempt& attempt);

}  // namespace zelvo::panel
