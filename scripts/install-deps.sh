#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # tests
  libgtest-dev libgmock-dev
  # Qt 6
  qt6-base-dev qt6-declarative-dev qt6-svg-dev qt6-5compat-dev qt6-tools-dev qt6-l10n-tools
  qml6-module-qtquick qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtquick-shapes qml6-module-qtquick-dialogs qml6-module-qtqml-workerscript
  qml6-module-qt5compat-graphicaleffects qml6-module-qttest
  # image readers of the application's inputs (WebP and others; SVG)
  qt6-image-formats-plugins libqt6svg6
  # Boost 1.81 (never the default 1.74 development packages)
  libboost1.81-dev libboost-log1.81-dev libboost-locale1.81-dev libboost-thread1.81-dev
  libboost-filesystem1.81-dev libboost-iostreams1.81-dev libboost-regex1.81-dev libboost-url1.81-dev
  libboost-program-options1.81-dev libboost-date-time1.81-dev libboost-random1.81-dev
  libboost-stacktrace1.81-dev libboost-system1.81-dev libboost-container1.81-dev
  # TLS, codecs, documents, archives, data, the XML reader of the feeds
  libssl-dev libjpeg62-turbo-dev libpng-dev libimagequant-dev libwebp-dev libheif-dev libqpdf-dev
  libminizip-dev libarchive-dev p7zip-full nlohmann-json3-dev libsqlite3-dev zlib1g-dev libexpat1-dev
  # media
  libavformat-dev libavcodec-dev libswresample-dev libswscale-dev libavutil-dev
  portaudio19-dev libportaudiocpp0
  # independent checkers used by tests and the benchmark
  libjpeg-turbo-progs webp libheif-examples pngcheck poppler-utils qpdf imagemagick sqlite3 pngquant
  unicode-data
  # peers and tools the network, desktop and media tests start themselves
  publicsuffix nginx openssl tinyproxy dante-server microsocks dbus python3 python3-dbusmock
  ffmpeg gzip xvfb xauth xdotool xclip
  # the X client library of the window-thread probe (window-ping)
  libxcb1-dev
  # throwaway accounts (useradd) and access control lists (setfacl) of the update's install tests;
  # a desktop launcher (gio launch) that starts the installed desktop entry
  passwd acl libglib2.0-bin
  # the HTTP benchmark compares with curl
  curl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# Packages the project needs at least a given version of (a security update), upgraded when older.
minimum_versions=(
  # expat: entity chains expanded without recursion (CVE-2024-8176), attribute defaults and
  # attribute look-ups in linear time (CVE-2026-45186, CVE-2026-66046)
  "libexpat1-dev 2.5.0-1+deb12u4"
)
too_old() {
  local installed
  installed=$(dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true)
  [ -n "$installed" ] && dpkg --compare-versions "$installed" lt "$2"
}
for entry in "${minimum_versions[@]}"; do
  read -r p version <<<"$entry"
  if too_old "$p" "$version" && [[ ! " ${missing[*]} " =~ " $p " ]]; then missing+=("$p"); fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${#missing[@]} package(s): ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
$SUDO apt-get update -q
# The test peers come as system services; they are only ever started by the tests, so keep the
# package scripts from starting them (policy-rc.d answers "not allowed" while we install).
policy=/usr/sbin/policy-rc.d
own_policy=0
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
  $SUDO chmod +x "$policy"
  own_policy=1
fi
status=0
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" || status=$?
if [ $own_policy -eq 1 ]; then $SUDO rm -f "$policy"; fi
for entry in "${minimum_versions[@]}"; do
  read -r p version <<<"$entry"
  if too_old "$p" "$version"; then
    echo "install-deps: $p is older than $version (is the security archive among the apt sources?)" >&2
    status=1
  fi
done
exit $status
