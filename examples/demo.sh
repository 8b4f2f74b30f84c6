#!/usr/bin/env bash
# The main job: run the demo formula script through the host stand-in in folders of its own, so
# nothing of the user's configuration is touched.
set -euo pipefail
bin=$(cd "${1:?usage: demo.sh BIN_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-demo-XXXXXX")
mkdir -p "$root/work" "$root/config" "$root/runtime"
chmod 700 "$root/runtime"
export XDG_CONFIG_HOME="$root/config" XDG_RUNTIME_DIR="$root/runtime"

echo "Demo folder: $root/work"
"$bin/afl-host" --plugin "$bin/zelvoAB64.so" --workdir "$root/work" "$here/demo.afl"
echo
echo "Log file: $root/work/KivAmi.log"
