# Sourced by the tests that need a virtual display: start_xvfb FOLDER starts Xvfb on a display it
# chooses itself and returns once the server accepts connections, with DISPLAY_STARTED set to
# that display (":N") and XVFB_PID to its process. A display number picked by the test could be
# taken, and a fixed wait is too short on a loaded machine.
start_xvfb() {
    local told=$1/xvfb-display
    : >"$told"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$told" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 300); do
        if [ -s "$told" ]; then
            DISPLAY_STARTED=:$(tr -d '[:space:]' <"$told")
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "Xvfb did not start" >&2
    return 1
}
