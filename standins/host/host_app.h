#pragma once
// afl-host [--plugin PATH] [--workdir DIR] SCRIPT
//   Loads the library (default: zelvoAB64.so next to the afl-host program), checks its
//   description, hands it the site interface, reads its function table, checks the whole
//   script against it, calls Init, runs the script, calls Release and unloads it.
// Exit codes: 0 done; 1 done, but the library misused the host (a double free, a free of
// foreign memory, a bad result, a host call from a thread that is no formula thread);
// 2 a bad command line, an unreadable or bad script or work folder; 3 a library that cannot be
// loaded, lacks an export, or has a wrong description or an unusable function table; 4 a @wait
// whose condition was not met within its bound (the script stopped there; Release still ran).
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "standins/host/line_output.h"

namespace zelvo::host {

enum ExitCode : int { kExitOk = 0, kExitFault = 1, kExitScript = 2, kExitLibrary = 3, kExitWait = 4 };

struct HostOptions {
    std::filesystem::path plugin;   // absolute, so the work folder does not change which library loads
    std::filesystem::path workdir;  // empty: stay in the current folder
    std::string script;             // as given, also in messages
    bool help = false;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

extern const char* const kUsage;

// `args` without the program name; `programDir` is where the afl-host program lies.
HostOptions parseHostOptions(const std::vector<std::string>& args, const std::filesystem::path& programDir);

int runHost(const HostOptions& options, LineOutput& output, platform::Clock& clock);

int aflHostMain(int argc, char** argv);

}  // namespace zelvo::host
