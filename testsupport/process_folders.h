#pragma once
// What every test main does around the tests: each test process gets its own config, runtime and
// working folders, so parallel test processes never touch each other's (or the user's) files.

namespace zelvo::test {

// Makes this process's folders (temp_dir.h names them), points XDG_CONFIG_HOME, XDG_DATA_HOME
// and XDG_RUNTIME_DIR at them, enters the working folder, and sets QT_QPA_PLATFORM to "offscreen"
// unless it is set already, so a Qt program the test starts needs no display. false when the
// working folder could not be entered.
bool enterProcessFolders();

// Leaves the working folder and removes every folder of the process.
void leaveProcessFolders();

}  // namespace zelvo::test
