/*
 * Works out the per-user folders from the environment and creates folders on demand. Each XDG
 * variable counts only when it holds an absolute path. Otherwise the folder falls back to one
 * under the home folder, which comes from $HOME, then the password database, then /tmp.
 * ensureDirectory walks up to the first existing ancestor, then creates each missing level on the
 * way back down.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/sys_error.h"

namespace zelvo::platform {
namespace fs = std::filesystem;

namespace {

// An environment folder counts only when it is set and absolute, as the XDG rules ask.
fs::path absoluteEnvFolder(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    return fs::path(value);
}

fs::path homeFolder() {
    if (fs::path home = absoluteEnvFolder("HOME"); !home.empty()) return home;
    // sysconf gives -1 when the system sets no limit, so a 16384-byte buffer is used instead.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? std::size_t(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    // getpwuid_r can return 0 with found left null when the uid has no entry, so found is checked
    // too.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return fs::path(found->pw_dir);
    return fs::path("/tmp");
}

}  // namespace

// With XDG_CONFIG_HOME=/cfg this gives /cfg/zelvo; a relative value such as "cfg" is ignored,
// giving $HOME/.config/zelvo.
fs::path userConfigDir() {
    fs::path base = absoluteEnvFolder("XDG_CONFIG_HOME");
    if (base.empty()) base = homeFolder() / ".config";
    return base / "zelvo";
}

fs::path userDataHome() {
    fs::path base = absoluteEnvFolder("XDG_DATA_HOME");
    if (base.empty()) base = homeFolder() / ".local" / "share";
    return base;
}

fs::path userRuntimeDir() {
    fs::path runtime = absoluteEnvFolder("XDG_RUNTIME_DIR");
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable folder from throwing; either case
    // falls back to the config folder.
    if (!runtime.empty() && fs::is_directory(runtime, ec)) return runtime;
    return userConfigDir();
}

Outcome ensureDirectory(const fs::path& dir) {
    // An empty path needs nothing created, so it counts as success.
    if (dir.empty()) return {};
    struct stat st{};
    if (::stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return {};
        return Outcome::failure("not a folder: " + dir.string(), ENOTDIR);
    }
    // The parent of "/" is "/" itself, and a relative name such as "a" has no parent, so the
    // recursion stops at either.
    if (dir.has_parent_path() && dir.parent_path() != dir) {
        if (Outcome parent = ensureDirectory(dir.parent_path()); !parent) return parent;
    }
    // EEXIST is accepted because another process may create the same folder between the stat and
    // the mkdir.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        int err = errno;
        return Outcome::failure("cannot create folder " + dir.string() + ": " + errnoText(err), err);
    }
    return {};
}

}  // namespace zelvo::platform
