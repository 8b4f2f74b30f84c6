#pragma once
// Starting a program by an explicit path (never through PATH), with every descriptor of ours
// closed in the child, and leaving no zombie behind. No signal handler is installed.
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zelvo::platform {

struct SpawnResult {
    bool ok = false;
    pid_t pid = -1;      // the started program's pid when known
    std::string error;   // why it failed
};

// Starts `program` (a path with at least one '/', e.g. "./kivTarvisor64") with `args` (argv[1..])
// in `workDir` (empty: the current directory) and the caller's environment. The started program
// is not our child for long: it is reaped without a SIGCHLD handler, so it never lingers as a
// zombie, and the caller never waits for it.
SpawnResult spawnDetached(const std::filesystem::path& program, const std::vector<std::string>& args,
                          const std::filesystem::path& workDir = {});

}  // namespace zelvo::platform
