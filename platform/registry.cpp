/*
 * Keeps registry-style keys and typed values in one text file, read and changed through an
 * in-memory Store. Each public call runs readStore or changeStore on the file. These take a flock
 * on a separate ".lock" file, parse the whole text into a Store and hand it to a lambda. After a
 * change the Store is serialized and written back. No Store outlives one call, so every call sees
 * the file as it is at that moment, and concurrent writers are ordered by the exclusive lock.
 */
#include "platform/registry.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <charconv>
#include <functional>
#include <utility>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/sys_error.h"
#include "platform/unique_fd.h"

// Store format, one item a line (LF):
//   [HKCU\Software\ZelvoAPI\Settings]
//   Port=dword:51234
//   Title=sz:any text
// Names, keys and texts escape '%', '=', '[', ']', '#' and control bytes as %XX, so every string
// (line breaks included) survives, a line never splits and no name reads as a "#" comment.

namespace zelvo::platform {
namespace fs = std::filesystem;

namespace {

// isDword picks which field holds the value; the setters keep the other field zero or empty.
struct Value {
    std::string name;
    bool isDword = false;
    std::uint32_t dword = 0;
    std::string text;
};

// Values stay in the order they were first added, which is also the order serialize writes them.
struct Key {
    std::string name;
    std::vector<Value> values;

    Value* find(std::string_view valueName) {
        for (auto& v : values)
            if (equalsIgnoreCase(v.name, valueName)) return &v;
        return nullptr;
    }
};

struct Store {
    std::vector<Key> keys;

    Key* find(std::string_view keyName) {
        for (auto& k : keys)
            if (equalsIgnoreCase(k.name, keyName)) return &k;
        return nullptr;
    }
    // A pointer or reference into keys is only good until the next key is added, because push_back
    // may move the vector; parse retakes current at each header for this reason.
    Key& findOrAdd(std::string_view keyName) {
        if (Key* k = find(keyName)) return *k;
        keys.push_back(Key{std::string(keyName), {}});
        return keys.back();
    }
};

// '=' is escaped so the first '=' on a line always ends the name, '[' so a value line never reads
// as a header, and control bytes so LF and CR never split a line.
bool needsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7f || c == '%' || c == '=' || c == '[' || c == ']' || c == '#';
}

// For example "a=b" becomes "a%3Db" and a line feed becomes "%0A"; every other byte, including
// non-ASCII, is written unchanged.
std::string escape(std::string_view s) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        if (needsEscape(c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += char(c);
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A '%' not followed by two hex digits stays as it is, so "50%" reads back as "50%". Lower-case
// digits are accepted even though escape writes upper case.
std::string unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out += char(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Lines that cannot be understood are skipped, so one damaged line costs only itself.
Store parse(std::string_view text) {
    Store store;
    Key* current = nullptr;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line with no LF is taken whole, and the loop ends once nothing is left.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // A broken header clears current, so the value lines after it are dropped instead of
            // landing in the key before it.
            if (line.back() != ']' || line.size() < 2) {
                current = nullptr;
                continue;
            }
            // Two headers for the same key, in any case, merge into one Key.
            current = &store.findOrAdd(unescape(line.substr(1, line.size() - 2)));
            continue;
        }
        auto eq = line.find('=');
        // Value lines before any valid header, or lines without '=', are skipped.
        if (!current || eq == std::string_view::npos) continue;
        Value v;
        v.name = unescape(line.substr(0, eq));
        std::string_view data = line.substr(eq + 1);
        if (data.starts_with("dword:")) {
            data.remove_prefix(6);
            // The number is decimal. from_chars rejects a value above 4294967295 and any trailing
            // text, so "dword:12x" skips the whole line.
            auto [ptr, ec] = std::from_chars(data.data(), data.data() + data.size(), v.dword);
            if (ec != std::errc() || ptr != data.data() + data.size()) continue;
            v.isDword = true;
        } else if (data.starts_with("sz:")) {
            v.text = unescape(data.substr(3));
        } else {
            continue;
        }
        // When a name appears twice in one key, the later line wins.
        if (Value* old = current->find(v.name))
            *old = std::move(v);
        else
            current->values.push_back(std::move(v));
    }
    return store;
}

// This writes exactly the format parse reads, so a load followed by a save keeps every key and
// value. Lines that parse skipped are not carried over.
std::string serialize(const Store& store) {
    std::string out = "# zelvo registry store\n";
    for (const Key& k : store.keys) {
        out += '[' + escape(k.name) + "]\n";
        for (const Value& v : k.values) {
            out += escape(v.name);
            if (v.isDword) {
                char buf[16];
                auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v.dword);
                out += "=dword:";
                out.append(buf, ptr);
            } else {
                out += "=sz:" + escape(v.text);
            }
            out += '\n';
        }
    }
    return out;
}

// For a store at ".../registry" this gives ".../registry.lock". A separate file is used because
// the store itself is replaced by rename, and a flock on it would stay on the old inode.
fs::path lockPathFor(const fs::path& store) {
    fs::path p = store;
    p += ".lock";
    return p;
}

// Holds the store's flock for the length of one read or change.
class StoreLock {
public:
    // O_CREAT makes the lock file on first use. flock blocks until the lock is granted, and an
    // interrupted wait is simply retried. On failure the descriptor is closed, so out never holds
    // a half-taken lock.
    static Outcome take(const fs::path& store, bool exclusive, StoreLock& out) {
        fs::path lockPath = lockPathFor(store);
        out.fd_.reset(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (!out.fd_.valid()) {
            int err = errno;
            return Outcome::failure("cannot open " + lockPath.string() + ": " + errnoText(err), err);
        }
        while (::flock(out.fd_.get(), exclusive ? LOCK_EX : LOCK_SH) != 0) {
            if (errno == EINTR) continue;
            int err = errno;
            out.fd_.reset();
            return Outcome::failure("cannot lock " + lockPath.string() + ": " + errnoText(err), err);
        }
        return {};
    }

private:
    UniqueFd fd_;  // closing it releases the lock
};

Outcome loadStore(const fs::path& file, Store& store) {
    std::string text;
    Outcome read = readWholeFile(file, text);
    // Only a missing store file (ENOENT) is turned into an empty store; any other read failure is
    // passed up.
    if (!read && read.errnum != ENOENT) return read;
    store = read ? parse(text) : Store{};
    return {};
}

// Runs `read` on the store as it is, under a shared lock; false when it cannot be read.
bool readStore(const fs::path& file, const std::function<void(Store&)>& read) {
    Store store;
    std::error_code ec;
    // a reader needs no lock file (nor folder) for a store that was never written
    if (!fs::exists(file.has_parent_path() ? file.parent_path() : fs::path("."), ec)) {
        read(store);
        return true;
    }
    StoreLock lock;
    // Callers treat a false result as "nothing found", so a locking or reading failure looks the
    // same as an absent value.
    if (!StoreLock::take(file, false, lock)) return false;
    if (!loadStore(file, store)) return false;
    read(store);
    return true;
}

// Re-reads the store under the exclusive lock, lets `change` edit it and writes it back when
// `change` says so. Fails when it cannot be read or written.
Outcome changeStore(const fs::path& file, const std::function<bool(Store&)>& change) {
    if (file.has_parent_path()) {
        if (Outcome folder = ensureDirectory(file.parent_path()); !folder) return folder;
    }
    StoreLock lock;
    if (Outcome locked = StoreLock::take(file, true, lock); !locked) return locked;
    Store store;
    if (Outcome loaded = loadStore(file, store); !loaded) return loaded;
    // When change returns false the file is left untouched, and the call still counts as success.
    if (!change(store)) return {};
    return replaceFileAtomically(file, serialize(store), mode_t(0600));
}

}  // namespace

fs::path Registry::defaultStorePath() { return userConfigDir() / "registry"; }

// The path is fixed here, so later changes to XDG_CONFIG_HOME do not move this object's store.
Registry::Registry() : file_(defaultStorePath()) {}

Registry::Registry(fs::path storeFile) : file_(std::move(storeFile)) {}

// With "HKCU\Software\ZelvoAPI\Settings" stored, "hkcu\software" exists because the next stored
// character is '\', but "HKCU\Soft" does not, because the next character is 'w'. If the store
// cannot be read, the answer is false.
bool Registry::keyExists(std::string_view key) const {
    bool found = false;
    readStore(file_, [&](Store& store) {
        // a key exists also as the parent of a stored one, as in the registry it stands for
        for (const Key& k : store.keys)
            if (equalsIgnoreCase(k.name, key) ||
                (k.name.size() > key.size() && startsWithIgnoreCase(k.name, key) &&
                 k.name[key.size()] == '\\'))
                found = true;
    });
    return found;
}

Outcome Registry::createKey(std::string_view key) {
    return changeStore(file_, [&](Store& store) {
        // An existing key, in any case, leaves the file unwritten.
        if (store.find(key)) return false;
        store.findOrAdd(key);
        return true;
    });
}

// A string value of the same name gives nothing, just as an absent one does.
std::optional<std::uint32_t> Registry::getDword(std::string_view key, std::string_view name) const {
    std::optional<std::uint32_t> result;
    readStore(file_, [&](Store& store) {
        Key* k = store.find(key);
        Value* v = k ? k->find(name) : nullptr;
        if (v && v->isDword) result = v->dword;
    });
    return result;
}

std::optional<std::string> Registry::getString(std::string_view key, std::string_view name) const {
    std::optional<std::string> result;
    readStore(file_, [&](Store& store) {
        Key* k = store.find(key);
        Value* v = k ? k->find(name) : nullptr;
        if (v && !v->isDword) result = v->text;
    });
    return result;
}

// An existing value of either type is turned into a DWORD. The stored spelling of its name is
// kept, while a new value takes the caller's spelling.
Outcome Registry::setDword(std::string_view key, std::string_view name, std::uint32_t value) {
    return changeStore(file_, [&](Store& store) {
        Key& k = store.findOrAdd(key);
        Value* v = k.find(name);
        if (!v) v = &k.values.emplace_back(Value{std::string(name), true, 0, {}});
        v->isDword = true;
        v->dword = value;
        v->text.clear();
        return true;
    });
}

// This also turns an existing DWORD of that name into a string. An empty value is stored as an
// empty string, which is not the same as no value.
Outcome Registry::setString(std::string_view key, std::string_view name, std::string_view value) {
    return changeStore(file_, [&](Store& store) {
        Key& k = store.findOrAdd(key);
        Value* v = k.find(name);
        if (!v) v = &k.values.emplace_back(Value{std::string(name), false, 0, {}});
        v->isDword = false;
        v->dword = 0;
        v->text = std::string(value);
        return true;
    });
}

// A missing key or name gives ENOENT with no rewrite, because the lambda then returns false. found
// is set inside the lambda and read only after changeStore returns.
Outcome Registry::deleteValue(std::string_view key, std::string_view name) {
    bool found = false;
    Outcome written = changeStore(file_, [&](Store& store) {
        Key* k = store.find(key);
        if (!k) return false;
        std::erase_if(k->values, [&](const Value& v) {
            bool match = equalsIgnoreCase(v.name, name);
            found = found || match;
            return match;
        });
        return found;
    });
    if (written && !found) return Outcome::failure("no such value", ENOENT);
    return written;
}

}  // namespace zelvo::platform
