# Installs the Debian packages Thimble builds and runs with, when any is missing.
# Sourced by play.sh and test.sh; call install_missing_packages.

THIMBLE_PACKAGES=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
    libtweeny-dev nlohmann-json3-dev libpcg-cpp-dev libgtest-dev libgmock-dev libbenchmark-dev
    libtinyxml2-dev libvorbis-dev
    libcli11-dev fonts-comfortaa fonts-noto-core fonttools xvfb hyperfine
    clang-14 libclang-rt-14-dev
    chromium librsvg2-bin
)

# Node.js may come from elsewhere than Debian (its own npm included, which Debian's npm package
# conflicts with): the packages are asked for only when the commands are missing.
THIMBLE_NODE_PACKAGES=(nodejs npm)

# The browser build adds these (scripts/web.sh): emscripten, apt's source fetching
# (dpkg-dev unpacks the source packages) and python3 to serve the page.
THIMBLE_WEB_PACKAGES=(emscripten dpkg-dev python3)

install_missing_packages() {
    local missing=() pkg
    for pkg in "${THIMBLE_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
        for pkg in "${THIMBLE_NODE_PACKAGES[@]}"; do
            dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
        done
    fi
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Missing packages. Install them with:"
            echo "sudo apt-get install -y ${missing[*]}"
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

# The browser test's driver (puppeteer-core, pinned by tests/web/package-lock.json). It drives
# the system's Chromium and downloads no browser of its own.
install_browser_driver() {
    local dir=tests/web
    if [ -d "$dir/node_modules/puppeteer-core" ] && [ "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ]; then
        return 0
    fi
    echo "Installing the browser test's driver in $dir"
    npm ci --prefix "$dir" --no-audit --no-fund
}
