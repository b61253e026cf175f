#!/usr/bin/env bash
# Installs the Debian packages KolmEditor needs to build, test and run (only the missing ones).
set -euo pipefail
pkgs=(g++ libasan8 libubsan1 libtsan2 cmake qt6-base-dev libqt6printsupport6 qt6-translations-l10n libicu-dev libgtest-dev libgmock-dev
      libbenchmark-dev poppler-utils zlib1g-dev wamerican dict-freedict-eng-jpn dict-freedict-jpn-eng fonts-ipafont-gothic fonts-noto-cjk python3 xvfb xdotool imagemagick x11-utils
      dpkg-dev desktop-file-utils appstream groff-base)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
