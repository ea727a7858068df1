#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing: one line
# naming them, apt's own output only when the installation fails, no recommended extras.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libfreetype-dev libgl1-mesa-dri
  fonts-ipafont-gothic timgm6mb-soundfont xvfb xauth libx11-dev
  pkg-config libbullet-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "Installing: ${missing[*]}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { "${sudo[@]}" apt-get update -qq &&
       "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
         --no-install-recommends --no-install-suggests "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "install_deps.sh: the installation failed (apt's output above)" >&2
  exit 1
fi
