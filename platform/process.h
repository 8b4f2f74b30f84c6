#pragma once
// Starting a program by an explicit path (never through PATH), with every descriptor of ours
// closed in the child, and leaving no zombie behind. No signal handler is installed.
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/outcome.h"

namespace zelvo::platform {

struct SpawnResult : Outcome {
    pid_t pid = -1;  // the started program's pid when known
};

// Starts `program` (a path with at least one '/', e.g. "./kivTarvisor64") with `args` (argv[1..])
// in `workDir` (empty: the current directory) and the caller's environment. A relative `program`
// is taken from the caller's current directory, not from `workDir`. The started program is never
// our child: a short-lived intermediate starts it and is reaped at once, without a SIGCHLD
// handler, so nothing lingers as a zombie and the caller never waits for it. Only descriptors 0..2 pass to it, with an empty
// signal mask and default signal dispositions. A program that cannot be started (missing, not
// executable, bad folder) gives ok = false and the reason.
SpawnResult spawnDetached(const std::filesystem::path& program, const std::vector<std::string>& args,
                          const std::filesystem::path& workDir = {});

}  // namespace zelvo::platform
