# Shared by scripts/run-gallery and scripts/run-tests (sourced, not run): installs what is
# missing on Debian 12, isolates a headless run from the home folder, configures and builds.

PLOTVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Jobs for the compiler and for ctest: every core unless PLOTVANE_JOBS says how many.
PLOTVANE_JOBS="${PLOTVANE_JOBS:-$(nproc)}"
if ! [[ "$PLOTVANE_JOBS" =~ ^[1-9][0-9]*$ ]]; then
    echo "PLOTVANE_JOBS must be a positive number of jobs, not '$PLOTVANE_JOBS'" >&2
    exit 2
fi
PLOTVANE_XVFB_SCREEN="-screen 0 2560x2048x24"

# Qt (with its private QML headers, through which ArraySource reads JavaScript arrays straight
# from the engine), the shader baker, the QML modules the gallery and tests import, Xvfb with
# Mesa's software OpenGL and Vulkan drivers, the tool chain (g++ brings the sanitizer
# runtimes), and Qt's SQLite driver for the test of a SQL table model.
PLOTVANE_PACKAGES=(
    qt6-base-dev qt6-declarative-dev qt6-declarative-private-dev qt6-shadertools-dev
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
    qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
    qml6-module-qttest xvfb xauth libgl1-mesa-dri libegl1 mesa-vulkan-drivers
    ninja-build cmake g++ binutils
    libqt6sql6-sqlite
)

plotvane_install_packages()
{
    local missing=() package
    for package in "${PLOTVANE_PACKAGES[@]}"; do
        dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null | grep -q '^ii' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local asRoot=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "missing packages: ${missing[*]}; run as root or install sudo" >&2
            return 1
        fi
        asRoot=(sudo)
    fi
    echo "== installing ${missing[*]}"
    "${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# No D-Bus autolaunch, and Mesa's shader cache and Qt's runtime folder in a temporary
# folder that goes away with the script.
plotvane_isolate_environment()
{
    PLOTVANE_TMP="$(mktemp -d -t plotvane.XXXXXX)"
    trap 'rm -rf "$PLOTVANE_TMP"' EXIT
    mkdir -p "$PLOTVANE_TMP/cache" "$PLOTVANE_TMP/runtime"
    chmod 700 "$PLOTVANE_TMP/runtime"
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    export XDG_CACHE_HOME="$PLOTVANE_TMP/cache"
    export XDG_RUNTIME_DIR="$PLOTVANE_TMP/runtime"
}

# plotvane_configure DIR BUILD_TYPE [CMAKE_ARGUMENTS...]
plotvane_configure()
{
    local dir="$1" type="$2"
    shift 2
    cmake -S "$PLOTVANE_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
}

# plotvane_build DIR BUILD_TYPE [CMAKE_ARGUMENTS...]: configures and builds every target.
# Returns on the first failure by itself: callers may run it where set -e does not apply.
plotvane_build()
{
    plotvane_configure "$@" || return
    cmake --build "$1" --parallel "$PLOTVANE_JOBS"
}
