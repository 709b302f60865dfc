#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs; installs only what is missing.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev qtkeychain-qt6-dev qt6-translations-l10n
  qt6-webengine-dev
  libgl-dev libglx-dev libegl-dev
  libsqlite3-dev sqlite3 libssl-dev
  unixodbc-dev unixodbc tdsodbc libsqliteodbc
  libcurl4-openssl-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core python3-aiosmtpd xlsx2csv python3-pyftpdlib vsftpd openssl
)
if [ "${WITH_DEV_TOOLS:-0}" = 1 ]; then
  PKGS+=(imagemagick x11-apps poppler-utils)
fi

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
