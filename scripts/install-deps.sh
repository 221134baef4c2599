#!/usr/bin/env bash
# Installs the Debian packages the project needs:
#   install-deps.sh run    what the application needs to build and run (scripts/run-app.sh)
#   install-deps.sh test   that, and what the tests and benchmarks use: checkers, tools and the peers
#                          the tests start themselves, servers among them (scripts/test.sh)
# With --list after the set it prints the packages of that set, one a line, and installs nothing.
# Idempotent: when everything is present it only checks and returns.
#
# The tests' servers (nginx, tinyproxy, danted, microsocks) are left disabled at boot and not
# running when this install brings them: the tests start instances of their own, on 127.0.0.1 with
# their own configuration. A server the machine had before is left as it was, and so is every other
# service the packages bring (the system bus, a log rotation timer, ...): as their packages set it.
#
# Another apt at work (the daily update and upgrade a fresh machine runs at boot, a package manager)
# holds apt's locks: the install says so and waits for them, however long it takes.
set -euo pipefail

# What the application needs to build and run. No server belongs here (the ctest
# scripts.package_lists checks it from the packages' files).
run_packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config
  # Qt 6
  qt6-base-dev qt6-declarative-dev qt6-svg-dev qt6-5compat-dev qt6-tools-dev qt6-l10n-tools
  # Qt's file engines, through which the picture reader keeps a drawing to the files of its folder
  qt6-base-private-dev
  qml6-module-qtquick qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtquick-shapes qml6-module-qtquick-dialogs qml6-module-qtqml-workerscript
  qml6-module-qt5compat-graphicaleffects
  # image readers of the application's inputs (WebP and others; SVG)
  qt6-image-formats-plugins libqt6svg6
  # Boost 1.81 (never the default 1.74 development packages)
  libboost1.81-dev libboost-log1.81-dev libboost-locale1.81-dev libboost-thread1.81-dev
  libboost-filesystem1.81-dev libboost-iostreams1.81-dev libboost-regex1.81-dev libboost-url1.81-dev
  libboost-program-options1.81-dev libboost-date-time1.81-dev libboost-random1.81-dev
  libboost-stacktrace1.81-dev libboost-system1.81-dev libboost-container1.81-dev
  # TLS, codecs, documents, archives, data, the XML reader of the feeds
  libssl-dev libjpeg62-turbo-dev libpng-dev libimagequant-dev libwebp-dev libheif-dev libqpdf-dev
  libminizip-dev libarchive-dev nlohmann-json3-dev libsqlite3-dev zlib1g-dev libexpat1-dev
  # media
  libavformat-dev libavcodec-dev libswresample-dev libswscale-dev libavutil-dev
  portaudio19-dev libportaudiocpp0
  # the public suffix list the cookie parser reads
  publicsuffix
  # the X client library of the window-thread probe (window-ping), built with the project
  libxcb1-dev
  # a font with the letters of Chinese (simplified and traditional), Japanese and Korean, which the
  # program is offered in: the smallest Debian font that has them all (5 MB); Latin and Cyrillic
  # come with fontconfig's DejaVu
  fonts-wqy-microhei
)

# What the tests and benchmarks add.
test_packages=(
  git
  # tests
  libgtest-dev libgmock-dev qml6-module-qttest
  # independent checkers used by tests and the benchmark
  libjpeg-turbo-progs webp libheif-examples pngcheck poppler-utils qpdf imagemagick sqlite3 pngquant
  unicode-data p7zip-full
  # peers and tools the network, desktop and media tests start themselves
  nginx openssl tinyproxy dante-server microsocks dbus python3 python3-dbusmock
  ffmpeg gzip xvfb xauth xdotool xclip
  # throwaway accounts (useradd) and access control lists (setfacl) of the update's install tests;
  # a desktop launcher (gio launch) that starts the installed desktop entry; the tracer that sees
  # what an update flushes to disk before it swaps the new tree in
  passwd acl libglib2.0-bin strace
  # the HTTP benchmark compares with curl
  curl
  # the cost test of the rich-text rebuild counts instructions
  valgrind
)
# The services of the servers above (as their init scripts and systemd units are named), which the
# tests start themselves.
test_servers=(nginx tinyproxy danted microsocks)

usage() {
  echo "usage: $0 run|test [--list]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
case $1 in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) usage ;;
esac
if [ $# -ge 2 ]; then
  [ "$2" = --list ] && [ $# -eq 2 ] || usage
  printf '%s\n' "${packages[@]}"
  exit 0
fi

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

# The tests' servers on the machine, one a line: "unit NAME.service" for a systemd unit,
# "init NAME" for an init script.
servers() {
  local name
  for name in "${test_servers[@]}"; do
    if [ -f "/lib/systemd/system/$name.service" ] || [ -f "/usr/lib/systemd/system/$name.service" ]; then
      echo "unit $name.service"
    fi
    if [ -f "/etc/init.d/$name" ]; then echo "init $name"; fi
  done
}

# Leaves each of the tests' servers that was not on the machine before the install disabled at
# boot and stopped. Package scripts enable a server they bring; the policy below kept it from
# being started, except by a policy the machine already had.
settle_new_servers() {
  local kind name systemd_runs=0
  [ -d /run/systemd/system ] && systemd_runs=1
  while read -r kind name; do
    case $kind in
      unit)
        if [ $systemd_runs -eq 1 ] && systemctl is-active --quiet "$name"; then
          $SUDO systemctl stop "$name" || true
        fi
        if command -v systemctl >/dev/null; then
          $SUDO systemctl disable --quiet "$name" || true
        elif [ -d /etc/systemd/system ]; then
          # Without systemd, the links the package scripts made to the unit.
          $SUDO find /etc/systemd/system -type l -lname "*/$name" -delete || true
        fi
        ;;
      init)
        if [ $systemd_runs -eq 1 ]; then
          if systemctl is-active --quiet "$name.service"; then $SUDO systemctl stop "$name.service" || true; fi
        elif "/etc/init.d/$name" status >/dev/null 2>&1; then
          $SUDO "/etc/init.d/$name" stop || true
        fi
        $SUDO update-rc.d "$name" disable >/dev/null 2>&1 || true
        ;;
    esac
    echo "install-deps: $kind $name installed, left disabled at boot and not running"
  done < <(comm -13 "$servers_before" <(servers | LC_ALL=C sort -u))
}

# The tests' servers come as system services; they are only ever started by the tests, so keep
# the package scripts from starting them: while we install, policy-rc.d answers "not allowed" for
# them (invoke-rc.d asks with the init script's name, deb-systemd-invoke with the unit's). For any
# other service it answers as if there were no policy: allowed, unless the machine has no init
# system, where invoke-rc.d would not start it either. Every way out of this script (an error,
# Ctrl-C, a signal) settles the new servers and removes the policy again if we put it there.
policy=/usr/sbin/policy-rc.d
own_policy=0
servers_before=$(mktemp)
apt_errors=$(mktemp)
finish() {
  set +e
  if [ -n "${waiter_pid:-}" ]; then kill "$waiter_pid" 2>/dev/null; fi
  settle_new_servers
  if [ $own_policy -eq 1 ]; then $SUDO rm -f "$policy"; fi
  rm -f "$servers_before" "$apt_errors"
}
trap finish EXIT
servers | LC_ALL=C sort -u >"$servers_before"
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
if [ ! -e "$policy" ]; then
  own_policy=1
  {
    echo '#!/bin/sh'
    echo '# Written by install-deps.sh while it installs packages, and removed by it.'
    echo 'for argument; do'
    echo '  case $argument in'
    for name in "${test_servers[@]}"; do echo "    $name | $name.service) exit 101 ;;"; done
    echo '  esac'
    echo 'done'
    echo '[ -e /sbin/init ] || exit 101'
    echo 'exit 0'
  } | $SUDO tee "$policy" >/dev/null
  $SUDO chmod +x "$policy"
fi

# apt's locks where apt's configuration puts them: "apt-get update" takes the lists' lock (and waits
# for none), "apt-get install" the dpkg frontend lock, dpkg's own lock and the downloads' lock; apt
# waits for the first two with DPkg::Lock::Timeout, and gives up at once on the others.
eval "$(apt-config shell lists_dir Dir::State::Lists/d archives_dir Dir::Cache::Archives/d \
                         status_file Dir::State::status/f)"
admin_dir=$(dirname "$status_file")
lists_locks=("${lists_dir%/}/lock")
install_locks=("$admin_dir/lock-frontend" "$admin_dir/lock" "${archives_dir%/}/lock")

# Waits until nobody holds any of the lock files named, saying which process holds each it waits
# for. It asks as apt does (fcntl F_GETLK, struct flock of 64-bit Linux) without taking a lock
# itself, so that it never stands in another apt's way; a lock file that cannot be opened is left
# to apt-get to report. It ends with this script, however that ends.
waiter='
use strict;
use Fcntl;
$| = 1;
my $script = shift @ARGV;
my %told;
my $waited = 0;
while (1) {
  exit 1 unless kill(0, $script);
  my @held;
  for my $path (@ARGV) {
    open(my $file, "<", $path) or next;
    my $query = pack("s s x4 q q i x4", F_WRLCK, 0, 0, 0, 0);
    my $asked = fcntl($file, F_GETLK, $query);
    close($file);
    next unless $asked;
    my ($type, $whence, $start, $length, $pid) = unpack("s s x4 q q i x4", $query);
    push @held, [$path, $pid] if $type != F_UNLCK;
  }
  last unless @held;
  for my $lock (@held) {
    my ($path, $pid) = @$lock;
    next if $told{"$path $pid"}++;
    my $holder = "another process";
    if ($pid > 0) {
      my $name = "";
      if (open(my $comm, "<", "/proc/$pid/comm")) { $name = <$comm> // ""; chomp $name; }
      $holder = "process $pid" . ($name ne "" ? " ($name)" : "");
    }
    print "install-deps: waiting for apt'"'"'s lock $path, held by $holder\n";
  }
  $waited = 1;
  sleep 1;
}
print "install-deps: apt'"'"'s locks are free, going on\n" if $waited;
'
waiter_pid=
wait_for_locks() {
  # In the background, so that a signal ends the wait at once (bash runs a trap only once the
  # command in the foreground has ended); the exit trap ends the waiter.
  $SUDO perl -e "$waiter" -- $$ "$@" &
  waiter_pid=$!
  wait "$waiter_pid"
  waiter_pid=
}

# Runs apt-get once the locks are free; when another apt took one of them again before apt-get
# could, and apt-get gave up on it, waits again and runs it again.
apt_get() {
  local -n locks=$1
  shift
  local status
  while :; do
    wait_for_locks "${locks[@]}"
    status=0
    { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 "$@" 2>&1 1>&3 |
        tee "$apt_errors" >&2; } 3>&1 || status=$?
    if [ $status -ne 0 ] && grep -q -e 'Could not get lock' -e 'is another process using it?' "$apt_errors"; then
      echo "install-deps: another apt took a lock before apt-get could; waiting again"
      continue
    fi
    return $status
  done
}

apt_get lists_locks update -q
status=0
apt_get install_locks install -y -q --no-install-recommends "${missing[@]}" || status=$?
for entry in "${minimum_versions[@]}"; do
  read -r p version <<<"$entry"
  if too_old "$p" "$version"; then
    echo "install-deps: $p is older than $version (is the security archive among the apt sources?)" >&2
    status=1
  fi
done
exit $status
