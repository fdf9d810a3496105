# Sourced by the scripts: a Wine prefix of the project's own and a headless X display.
#   wine_env_start <prefix dir>   prepares the prefix (once) and starts Xvfb; exports WINEPREFIX, DISPLAY, WINEDEBUG
#   wine_env_stop                 stops wineserver and Xvfb

wine_env_prepare_prefix() {
    local prefix=$1
    export WINEPREFIX=$prefix WINEDEBUG=-all
    if [[ ! -f $prefix/.quorix-ready ]]; then
        echo "Creating the Wine prefix $prefix"
        mkdir -p "$prefix"
        # No Gecko or Mono: .htm files then have no associated program, as on a machine without a browser.
        WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
        wineserver -w
        # Wine's virtual desktop: windows close quickly without a window manager, programs keep their stdout.
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1024x768 /f >/dev/null 2>&1
        if [[ -f /usr/share/wine/fonts/marlett.ttf ]]; then
            cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/" || true
        fi
        wineserver -k || true
        wineserver -w || true
        touch "$prefix/.quorix-ready"
    fi
}

wine_env_start() {
    local prefix=$1
    if [[ -z ${QUORIX_KEEP_DISPLAY:-} || -z ${DISPLAY:-} ]]; then
        local dfile
        dfile=$(mktemp)
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dfile" >/dev/null 2>&1 &
        QUORIX_XVFB_PID=$!
        for _ in $(seq 1 100); do
            [[ -s $dfile ]] && break
            sleep 0.1
        done
        export DISPLAY=:$(head -n1 "$dfile")
        rm -f "$dfile"
    fi
    wine_env_prepare_prefix "$prefix"
    # A persistent wineserver: each test program then starts in about 0.1 s instead of seconds.
    wineserver -p </dev/null >/dev/null 2>&1
    # Start Wine's background processes now, with their output away from any pipe: started by the first test
    # program, they inherit its stdout and a caller that reads it to the end (ctest's test discovery) waits
    # until its timeout.
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# Windows' "Segoe UI" is not part of Wine, and the fonts Wine falls back to are wider, so that labels would be
# cut off. For a prefix that shows the program to people (not the tests' one), a narrower font of the X server
# stands in for it; Windows itself has Segoe UI.
wine_env_narrow_segoe() {
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Segoe UI' /t REG_SZ /d 'Nimbus Sans Narrow' /f \
        >/dev/null 2>&1
}

wine_env_stop() {
    wineserver -k >/dev/null 2>&1 || true
    if [[ -n ${QUORIX_XVFB_PID:-} ]]; then
        kill "$QUORIX_XVFB_PID" >/dev/null 2>&1 || true
        wait "$QUORIX_XVFB_PID" 2>/dev/null || true
        QUORIX_XVFB_PID=
    fi
}
