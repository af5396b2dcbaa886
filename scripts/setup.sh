#!/usr/bin/env bash
# Installs narvel's dependencies from Debian's packages:
#   scripts/setup.sh play   what building and playing need
#   scripts/setup.sh test   that, and what the tests and benchmarks need
#   scripts/setup.sh        the same as "test": everything
# Idempotent: when all packages are present it does nothing. Installing
# needs root: it uses sudo when run as another user, and says so first.
set -euo pipefail

what="${1:-test}"

PLAY_PACKAGES=(
    cmake ninja-build g++ pkg-config make
    libluajit-5.1-dev
    nlohmann-json3-dev libcli11-dev libedit-dev
    libstb-dev libfreetype-dev libchafa-dev libglib2.0-dev fonts-dejavu-core
    libsdl2-dev libsdl2-mixer-dev
)
TEST_PACKAGES=(
    liblua5.4-dev liblua5.1-0-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    hyperfine strace luajit lua5.4 tmux python3 xvfb xauth
    sox libsox-fmt-base lua-check
)

case "$what" in
    play) PACKAGES=("${PLAY_PACKAGES[@]}") ;;
    test) PACKAGES=("${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
    *)
        echo "usage: scripts/setup.sh [play|test]" >&2
        exit 2
        ;;
esac

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: these Debian packages are missing: ${missing[*]}" >&2
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "setup: installing them needs root. Run this again as root, or install them yourself:" >&2
        echo "    apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "setup: installing them needs root, so sudo may ask for your password." >&2
    SUDO=(sudo)
fi
# Several sessions may install at once; wait for the package lock instead of failing.
APT_OPTS=(-o DPkg::Lock::Timeout=600 -y -q)
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${APT_OPTS[@]}" install --no-install-recommends "${missing[@]}"
