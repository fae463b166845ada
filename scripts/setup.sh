#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# As root it installs what is missing with apt-get; otherwise it names them.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfiu-dev fiu-utils
  fonts-dejavu-core fonts-liberation
  xvfb xauth xdotool x11-utils imagemagick openbox
  qt6-translations-l10n
  desktop-file-utils appstream groff-base dpkg-dev file lintian nsis
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine64
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  echo "or run this command again as root." >&2
  exit 1
fi
