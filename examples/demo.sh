#!/usr/bin/env bash
# The main job: the library trading through the trading application stand-in, driven by the demo
# formulas in the host stand-in, with the control panel's own code (panel-driver: the real panel
# with a scripted user) in the panel's place; then the strategy wizard turning an example formula
# into a trading formula and exporting it to the host's folder. Everything runs in a folder of its
# own (work/, wizard/, config/, data/, runtime/), so nothing of the user's configuration is touched.
#
#   demo.sh BIN_DIR     BIN_DIR holds zelvoAB64.so, afl-host, tradeapp-sim, panel-driver,
#                       demo-report, wizard-demo
#
# Exits 0 when every step answered as the script expects, non-zero otherwise.
set -euo pipefail
bin=$(cd "${1:?usage: demo.sh BIN_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for program in zelvoAB64.so afl-host tradeapp-sim panel-driver demo-report wizard-demo; do
    [ -e "$bin/$program" ] || { echo "demo: $bin/$program is missing; build first" >&2; exit 2; }
done

root=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-demo-XXXXXX")
work="$root/work"
mkdir -p "$work" "$root/config" "$root/data" "$root/runtime"
chmod 700 "$root/runtime"
export XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/runtime"

sim_pid=""
# Ends what the demo started, by the IDs it recorded. The panel was started by the library; its
# ID is only trusted while it still names the program the demo placed.
cleanup() {
    if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
        kill -TERM "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    local panel_pid
    panel_pid=$(cat "$work/panel.pid" 2>/dev/null || true)
    if [ -n "$panel_pid" ] && [ "$(readlink "/proc/$panel_pid/exe" 2>/dev/null)" = "$work/kivTarvisor64" ]; then
        kill -TERM "$panel_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# The trading application stand-in with a few instruments and their last prices.
"$bin/tradeapp-sim" --price KGHM=155 PKOBP=45.5 FW20M26=2400 --heartbeat 2000 >"$root/tradeapp.out" 2>&1 &
sim_pid=$!
for _ in $(seq 300); do
    grep -q "synchronous port" "$root/tradeapp.out" 2>/dev/null && break
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
done
if ! grep -q "synchronous port" "$root/tradeapp.out" 2>/dev/null; then
    echo "demo: the trading application stand-in did not start:" >&2
    cat "$root/tradeapp.out" >&2
    exit 1
fi

# The panel where the library looks for it, with the arguments it reads when the library starts
# it without any: its scripted user waits until the library has registered both charts'
# instruments, then clicks "Włączony dla wszystkich walorów" as the user would (the switch covers
# only the instruments registered when it is clicked). It writes what its windows show to
# panel-view.txt and, when the library's connection has closed, pictures of its main window and
# accounts window next to the demo's other outputs. Without a display it runs offscreen.
cp "$bin/panel-driver" "$work/kivTarvisor64"
cat >"$work/panel-driver.args" <<ARGS
--pid-file
panel.pid
--view
panel-view.txt
--pictures
$root
--give-up-after
60
--do
rows KGHM,FW20M26
--do
mode Włączony dla wszystkich walorów
ARGS
# FW20 contracts trade on the derivatives account.
printf 'FW20\r\n' >"$work/ListaDerywatow.txt"

echo "Demo folder: $root"
echo "The trading application is tradeapp-sim (KGHM 155.00, PKOBP 45.50, FW20M26 2400.00)."
echo "The panel is the control panel's own code with a scripted user: the library starts it as"
echo "kivTarvisor64; once it lists KGHM and FW20M26 the user switches trading on for all of them."
echo

host_status=0
"$bin/afl-host" --plugin "$bin/zelvoAB64.so" --workdir "$work" "$here/demo.afl" \
    >"$root/host.out" 2>"$root/host.err" || host_status=$?

# The panel ends by itself once the library's connection has closed.
panel_pid=$(cat "$work/panel.pid" 2>/dev/null || true)
if [ -n "$panel_pid" ]; then
    for _ in $(seq 200); do
        kill -0 "$panel_pid" 2>/dev/null || break
        sleep 0.1
    done
fi
kill -TERM "$sim_pid" 2>/dev/null || true
wait "$sim_pid" 2>/dev/null || true
sim_pid=""

report_status=0
"$bin/demo-report" "$here/demo.afl" "$root/host.out" "$work/panel-view.txt" "$work/orders_list.txt" \
    "$root/panel-main.png" "$root/panel-accounts.png" || report_status=$?

if [ "$host_status" -ne 0 ] || [ -s "$root/host.err" ]; then
    echo
    echo "afl-host ended with status $host_status:"
    cat "$root/host.err"
fi
echo
echo "Log file:     $work/KivAmi.log"
echo "Order file:   $work/orders_list.txt"
echo "Panel view:   $work/panel-view.txt"
echo "Pictures:     $root/panel-main.png, $root/panel-accounts.png"
echo "Host output:  $root/host.out"

# The strategy wizard on copies of the example project and formula: opening the project saves
# it again on export, so the tracked files are never the ones opened.
wizard="$root/wizard"
mkdir -p "$wizard"
cp "$here/wizard/strategia.afl" "$here/wizard/strategia.afp" "$wizard/"
echo
echo "The strategy wizard (zelvoABKreator) turns the example formula into a trading formula:"
wizard_status=0
if [ -z "${DISPLAY:-}" ]; then
    QT_QPA_PLATFORM=offscreen "$bin/wizard-demo" "$wizard" || wizard_status=$?
else
    "$bin/wizard-demo" "$wizard" || wizard_status=$?
fi
echo "Wizard folder: $wizard (summary page picture: $wizard/wizard-summary.png)"
if [ "$wizard_status" -ne 0 ]; then
    echo "wizard-demo ended with status $wizard_status."
fi

if [ "$host_status" -ne 0 ] || [ "$report_status" -ne 0 ] || [ "$wizard_status" -ne 0 ]; then
    echo "The demo FAILED." >&2
    exit 1
fi
