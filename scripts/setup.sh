#!/usr/bin/env bash
# Installs every build and test dependency of narvel from Debian's packages.
# Idempotent: when all packages are present it does nothing.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config make
    libluajit-5.1-dev liblua5.4-dev liblua5.1-0-dev
    nlohmann-json3-dev libcli11-dev libedit-dev
    libstb-dev libfreetype-dev libchafa-dev libglib2.0-dev fonts-dejavu-core
    libsdl2-dev libsdl2-mixer-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    hyperfine tmux python3 xvfb xauth
    sox libsox-fmt-base
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# Several sessions may install at once; wait for the package lock instead of failing.
APT_OPTS=(-o DPkg::Lock::Timeout=600 -y -q)
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get "${APT_OPTS[@]}" install --no-install-recommends "${missing[@]}"
