/*
 * Turns the command line into HostOptions and drives one run through fixed stages: read and parse
 * the script, change into the work folder, load the library behind a HostSite, check its
 * description and table, bind the script, then Init, run, Release and unload. Each stage that
 * fails writes its message to standard error and returns that stage's exit code. The library's
 * Init is only reached once the whole script has parsed and bound. After the run, a failed @wait
 * decides the exit code ahead of any fault.
 */
#include "standins/host/host_app.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "standins/host/function_table.h"
#include "standins/host/host_site.h"
#include "standins/host/plugin_library.h"
#include "standins/host/script.h"
#include "standins/host/script_runner.h"

namespace zelvo::host {

const char* const kUsage = "usage: afl-host [--plugin PATH] [--workdir DIR] SCRIPT";

// The value lambda takes the next argument and advances i past it, so "--workdir /tmp s.afl" gives
// workdir /tmp and script s.afl; a missing or empty value is a usage error.
HostOptions parseHostOptions(const std::vector<std::string>& args, const std::filesystem::path& programDir) {
    HostOptions options;
    std::optional<std::filesystem::path> plugin;
    bool haveScript = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* option) -> const std::string& {
            if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError(std::string(option) + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--plugin") {
            plugin = value("--plugin");
        } else if (a == "--workdir") {
            options.workdir = value("--workdir");
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError("unknown option " + a);
        } else if (haveScript) {
            throw UsageError("only one script, got " + options.script + " and " + a);
        } else {
            options.script = a;
            haveScript = true;
        }
    }
    // --help alone is accepted, so the usage can be shown without a script.
    if (!haveScript && !options.help) throw UsageError("no script given");
    // Made absolute here, before runHost may change folder, so a relative --plugin or the default
    // next to the program is resolved against the starting folder.
    options.plugin = std::filesystem::absolute(plugin ? *plugin : programDir / "zelvoAB64.so");
    return options;
}

namespace {

// An empty file gives an empty string, not nullopt; only a failed open or a bad stream gives
// nullopt.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace

int runHost(const HostOptions& options, LineOutput& output, platform::Clock& clock) {
    auto error = [&output](const std::string& text) { output.writeLine(Stream::Err, text); };

    auto text = readFile(options.script);
    if (!text) {
        error("afl-host: cannot read script " + options.script + ": " + std::strerror(errno));
        return kExitScript;
    }
    Script script;
    try {
        script = parseScript(*text);
    } catch (const ScriptError& e) {
        error(options.script + ":" + std::to_string(e.line()) + ": " + e.reason());
        return kExitScript;
    }
    // The folder changes only after the script is read, so a relative script path is resolved
    // against the starting folder.
    if (!options.workdir.empty() && ::chdir(options.workdir.c_str()) != 0) {
        error("afl-host: cannot change into " + options.workdir.string() + ": " + std::strerror(errno));
        return kExitScript;
    }

    // The site outlives the library: its unloading may still give memory back.
    HostSite site(output, clock);
    // Held in an optional so it can be unloaded explicitly after Release while the site is still
    // alive.
    std::optional<PluginLibrary> library;
    FunctionTable table;
    try {
        library.emplace(options.plugin);
        library->describe();
        library->setSiteInterface(site.siteInterface());
        // The table views the library's own entries, and bound calls point into them, so both are
        // only usable while the library stays loaded.
        table = library->functionTable();
    } catch (const PluginError& e) {
        error(std::string("afl-host: ") + e.what());
        return kExitLibrary;
    }
    try {
        bindScript(script, table);
    } catch (const ScriptError& e) {
        error(options.script + ":" + std::to_string(e.line()) + ": " + e.reason());
        return kExitScript;
    }

    // Init runs only after binding succeeded, so a script that does not fit the table never
    // reaches the library's Init.
    library->init();
    const std::vector<WaitFailure> failures = ScriptRunner(site, clock).run(script);
    library->release();
    // Unloaded before the reports, so reportUnfreed counts what is still held after Release and
    // unloading.
    library.reset();

    for (const auto& failure : failures) error(options.script + ":" + std::to_string(failure.line) + ": " + failure.reason);
    site.reportUnfreed();
    if (site.faults() > 0)
        error("afl-host: " + std::to_string(site.faults()) + " fault(s) in the library's use of the host");
    // A failed @wait gives exit 4 even when faults were also counted.
    if (!failures.empty()) return kExitWait;
    return site.faults() > 0 ? kExitFault : kExitOk;
}

int aflHostMain(int argc, char** argv) {
    FdLineOutput output;
    // Skips the program name; with argc 0 the vector is empty.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::error_code ec;
    // Resolves the real program path even when afl-host was started through PATH or a link;
    // argv[0] is only the fallback.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) program = std::filesystem::absolute(argc > 0 ? argv[0] : "afl-host");
    HostOptions options;
    try {
        options = parseHostOptions(args, program.parent_path());
    } catch (const UsageError& e) {
        output.writeLine(Stream::Err, std::string("afl-host: ") + e.what());
        output.writeLine(Stream::Err, kUsage);
        return kExitScript;
    }
    if (options.help) {
        output.writeLine(Stream::Out, kUsage);
        return kExitOk;
    }
    return runHost(options, output, platform::systemClock());
}

}  // namespace zelvo::host
