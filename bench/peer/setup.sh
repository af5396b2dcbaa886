#!/usr/bin/env bash
# Installs what the comparison benchmark (bench/peer/run.py) needs besides
# narvel's own dependencies: Debian's Z-machine interpreter (the package
# "frotz", whose dumb-terminal program "dfrotz" the benchmark drives) and the
# Inform 6 compiler with its library, which build the peer's world.
# Idempotent: when the packages are present it does nothing. Installing needs
# root: it uses sudo when run as another user, and says so first.
set -euo pipefail

PACKAGES=(frotz inform6-compiler inform6-library hyperfine valgrind)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "bench setup: these Debian packages are missing: ${missing[*]}" >&2
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "bench setup: installing them needs root. Run this again as root, or install them yourself:" >&2
        echo "    apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "bench setup: installing them needs root, so sudo may ask for your password." >&2
    SUDO=(sudo)
fi
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q \
    install --no-install-recommends "${missing[@]}"
