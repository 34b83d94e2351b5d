# shellcheck shell=bash
# Sourced by the scripts that start the program under a display of their own.
#   start_private_xvfb WORK [SCREEN]
# Starts Xvfb on a free display (SCREEN as Xvfb's -screen takes it, 1024x768x24 unless given),
# logging to WORK/xvfb.log, and points the programs started afterwards at it with the real X
# platform and a runtime folder of their own, as a user's session does. Sets xvfb to its
# process id, for the caller to stop; fails if it does not start.
start_private_xvfb() {
    local work=$1 screen=${2:-1024x768x24}
    # Xvfb picks a free display number itself and writes it to the file.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    until [ -s "$work/display" ]; do
        kill -0 "$xvfb" 2>/dev/null || return 1
        sleep 0.05
    done
    DISPLAY=:$(head -n1 "$work/display")
    export DISPLAY
    unset QT_QPA_PLATFORM
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}
