#!/usr/bin/env bash
# Run by hand, as root (it takes a while and downloads a few hundred megabytes): what
# scripts/install-deps.sh leaves on a Debian 12 machine that has none of the packages, in roots made
# by debootstrap (chroot, with /proc mounted), each one fresh:
#   run        the run set adds no server and starts nothing that keeps running; x11-common, which
#              it adds, is enabled at boot as its package sets it; with BUILD=1 the application is
#              then configured and built there and started offscreen
#   test       the test set leaves nginx, tinyproxy, danted and microsocks installed, and none of
#              their services enabled at boot (no S link in /etc/rc?.d, no link in
#              /etc/systemd/system) or running (no process of theirs in the root); the other services
#              it adds (the system bus, ...) are enabled as their packages set them, and it disables
#              no other service: every service the base system had enabled (cron, logrotate.timer,
#              ...) stays so; policy-rc.d is gone; reinstalling nginx keeps it disabled
#   interrupt  an install stopped by Ctrl-C (SIGINT) while apt-get downloads or while dpkg unpacks
#              removes the policy-rc.d it made and leaves no server it added enabled or running;
#              a policy-rc.d the machine had is kept
# What a package's scripts started in a root (the system bus, say) is stopped when the case ends.
# usage: fresh_root_install.sh WORK_DIR [run|test|interrupt...]
# WORK_DIR keeps the debootstrap root as a tar (made once) and one root per case. VARIANT=minbase
# makes the root of a container (no systemd, no cron) in place of a machine's. MIRROR names another
# Debian mirror.
set -euo pipefail

work=${1:?usage: $0 WORK_DIR [run|test|interrupt...]}
shift
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(run test interrupt)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
mirror=${MIRROR:-http://deb.debian.org/debian}
variant=${VARIANT:-}
base=$work/base${variant:+-$variant}.tar
[ "$(id -u)" -eq 0 ] || { echo "fresh-root: run as root (debootstrap, chroot)" >&2; exit 2; }
mkdir -p "$work"

base_dir=${base%.tar}
if [ ! -f "$base" ]; then
  command -v debootstrap >/dev/null || { echo "fresh-root: debootstrap is not installed" >&2; exit 2; }
  rm -rf "$base_dir"
  debootstrap ${variant:+--variant=$variant} bookworm "$base_dir" "$mirror" >"$base_dir.log" 2>&1 ||
    { tail -20 "$base_dir.log" >&2; exit 1; }
  # The security archive too: the install asks for a fixed expat.
  echo "deb http://deb.debian.org/debian-security bookworm-security main" >>"$base_dir/etc/apt/sources.list"
  tar -C "$base_dir" -cf "$base" .
  rm -rf "$base_dir"
fi

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

root=""
mounted=()
release_root() {
  local pid rest
  if [ -n "$root" ]; then
    # The daemons the packages' scripts started in the root (their own choice), by their ids.
    while read -r pid rest; do
      [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done < <(processes_in_root)
    sleep 1
  fi
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
  mounted=()
}
trap release_root EXIT

new_root() {
  release_root
  root="$work/root-$1${variant:+-$variant}"
  # Never remove a root with something still mounted in it (a lent compiler cache).
  if grep -q " $root/" /proc/mounts; then
    echo "fresh-root: $root still has mounts; unmount them first" >&2
    exit 1
  fi
  rm -rf "$root"
  mkdir -p "$root"
  tar -C "$root" -xf "$base"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc" && mounted+=("$root/proc")
  mkdir -p "$root/src/scripts"
  cp "$source_dir/scripts/install-deps.sh" "$root/src/scripts/"
}
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 "$@"; }

# The root's services, one a line (as the install script lists them).
services_of() {
  local file
  for file in "$root"/usr/lib/systemd/system/* "$root"/etc/init.d/*; do
    case $file in
      */etc/init.d/*) [ -f "$file" ] && echo "init ${file##*/}" ;;
      *.service | *.socket | *.timer | *.path) echo "unit ${file##*/}" ;;
    esac
  done | LC_ALL=C sort -u
}
# Where a service is enabled: for "init NAME" the S links of the runlevels and the links to its
# unit, for "unit NAME" the links to the unit below /etc/systemd/system.
enabled_links() {
  local kind=$1 name=$2
  if [ "$kind" = init ]; then
    find "$root"/etc/rc?.d -name "S[0-9][0-9]$name" 2>/dev/null
    name=$name.service
  fi
  find "$root/etc/systemd/system" -type l \( -name "$name" -o -lname "*/$name" \) 2>/dev/null
}
# The processes whose root is this root.
processes_in_root() {
  local pid
  for pid in /proc/[0-9]*; do
    [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ] && echo "${pid#/proc/} $(tr '\0' ' ' <"$pid/cmdline")"
  done
  return 0
}
# The tests' servers: their init scripts, units and programs are named so.
servers_pattern='nginx|tinyproxy|danted|microsocks'
# Of lines "KIND NAME", those of the tests' servers.
server_services() { grep -E "^(init|unit) ($servers_pattern)(\.service)?\$" || true; }
# No process of a server runs in the root.
check_no_server_running() {
  local running
  running=$(processes_in_root | grep -E "^[0-9]+ [^ ]*/?($servers_pattern)( |:|\$)" || true)
  if [ -n "$running" ]; then fail "$1: servers running in the root: $running"; else pass "$1: no server running"; fi
}
# Every link that enables a service at boot: the S links of the runlevels, the links below
# /etc/systemd/system.
all_enabled_links() {
  { find "$root"/etc/rc?.d -name "S[0-9][0-9]*" 2>/dev/null
    find "$root/etc/systemd/system" -type l 2>/dev/null; } | LC_ALL=C sort
}
# The install disabled nothing that was enabled before (links as all_enabled_links lists them).
check_nothing_disabled() {
  local gone
  gone=$(comm -23 <(echo "$2") <(all_enabled_links))
  if [ -n "$gone" ]; then fail "$1: enabled before, no longer: $(echo $gone)"; else pass "$1: every service enabled before still is"; fi
}
# The install said it disabled only servers (lines "install-deps: KIND NAME installed, left
# disabled ..." of its log).
check_only_servers_settled() {
  local settled others
  settled=$(sed -n 's/^install-deps: \(init\|unit\) \([^ ]*\) installed, left disabled.*/\1 \2/p' "$2")
  others=$(comm -23 <(echo "$settled" | LC_ALL=C sort) <(echo "$settled" | server_services | LC_ALL=C sort))
  if [ -n "$others" ]; then fail "$1: disabled what is no server: $(echo $others)"; else pass "$1: disabled servers only"; fi
}
# A service (KIND NAME), when the root has it, is enabled at boot as its package sets it.
check_enabled() {
  local what=$1 kind=$2 name=$3
  [ -n "$(services_of | grep -Fx "$kind $name")" ] || { echo "$what: no $kind $name in the root"; return 0; }
  if [ -n "$(enabled_links "$kind" "$name")" ]; then pass "$what: $kind $name enabled"; else fail "$what: $kind $name disabled"; fi
}
check_policy_gone() {
  if [ -e "$root/usr/sbin/policy-rc.d" ]; then fail "$1: policy-rc.d left behind"; else pass "$1: no policy-rc.d left"; fi
}

# Each of the services (lines "KIND NAME") is enabled nowhere.
check_not_enabled() {
  local what=$1 kind name links bad=0
  while read -r kind name; do
    [ -n "$name" ] || continue
    links=$(enabled_links "$kind" "$name")
    if [ -n "$links" ]; then
      fail "$what: $kind $name enabled: $(echo $links)"
      bad=1
    fi
  done <<<"$2"
  [ $bad -eq 1 ] || pass "$what: no server it added is enabled"
}

case_run() {
  new_root run
  local before after added enabled_before
  before=$(services_of)
  enabled_before=$(all_enabled_links)
  if ! in_root bash /src/scripts/install-deps.sh run >"$work/run$variant.log" 2>&1; then
    fail "run: install failed (log: $work/run$variant.log)"
    return
  fi
  after=$(services_of)
  added=$(comm -13 <(echo "$before") <(echo "$after"))
  echo "run: services added: $(echo "$added" | tr '\n' ' ')"
  if [ -n "$(echo "$added" | server_services)" ]; then fail "run: servers added: $(echo "$added" | server_services)"; fi
  check_enabled run init x11-common
  check_nothing_disabled run "$enabled_before"
  check_only_servers_settled run "$work/run$variant.log"
  check_policy_gone run
  local running
  running=$(processes_in_root)
  if [ -n "$running" ]; then fail "run: processes running in the root: $running"; else pass "run: nothing running"; fi
  if [ "${BUILD:-0}" = 1 ]; then
    mkdir -p "$root/src/tree"
    (cd "$source_dir" && git ls-files -co --exclude-standard -z | tar --null -T - -cf -) | tar -C "$root/src/tree" -xf -
    # CCACHE_FROM=DIR lends the root a compiler cache (the machine's, say): the same compiler and
    # headers give the same objects.
    if [ -n "${CCACHE_FROM:-}" ]; then
      mkdir -p "$root/root/.cache/ccache"
      mount --bind "$CCACHE_FROM" "$root/root/.cache/ccache" && mounted+=("$root/root/.cache/ccache")
    fi
    if in_root bash -c 'cd /src/tree && export CCACHE_BASEDIR=/src/tree CCACHE_NOHASHDIR=1 CCACHE_COMPILERCHECK=content &&
                        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
                        nice cmake --build build -j'"${JOBS:-4}"' --target zeltoimagecompressor' >"$work/run-build.log" 2>&1; then
      pass "run: configured and built with the run set only"
      # Started offscreen with an empty home it shows the agreement and waits: it has to be alive
      # after a few seconds, with no QML module missing.
      in_root bash -c 'mkdir -p -m 700 /tmp/home && export HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/home QT_QPA_PLATFORM=offscreen;
                       /src/tree/build/app/zeltoimagecompressor >/tmp/app.log 2>&1 & pid=$!; sleep 20;
                       if kill -0 $pid 2>/dev/null; then kill $pid; wait $pid; echo alive; else wait $pid; echo "ended $?"; fi' \
        >"$work/run-start.log" 2>&1
      if grep -q '^alive' "$work/run-start.log" && ! grep -qi 'is not installed\|module .* not found' "$root/tmp/app.log"; then
        pass "run: the application starts with the run set only"
      else
        fail "run: the application did not start (see $root/tmp/app.log, $work/run-start.log)"
      fi
    else
      fail "run: the build failed with the run set only (log: $work/run-build.log)"
    fi
  fi
}

case_test() {
  new_root test
  local before enabled_before
  before=$(services_of)
  enabled_before=$(all_enabled_links)
  if ! in_root bash /src/scripts/install-deps.sh test >"$work/test$variant.log" 2>&1; then
    fail "test: install failed (log: $work/test$variant.log)"
    return
  fi
  local p
  for p in nginx tinyproxy dante-server microsocks; do
    if in_root dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      pass "test: $p installed"
    else
      fail "test: $p not installed"
    fi
  done
  local added name links
  added=$(comm -13 <(echo "$before") <(services_of))
  echo "test: services added: $(echo "$added" | tr '\n' ' ')"
  for name in nginx tinyproxy danted; do
    echo "$added" | grep -qx "init $name" || fail "test: no init script $name added"
  done
  check_not_enabled test "$(echo "$added" | server_services)"
  check_enabled test init dbus
  check_enabled test unit logrotate.timer
  check_nothing_disabled test "$enabled_before"
  check_only_servers_settled test "$work/test$variant.log"
  check_policy_gone test
  check_no_server_running test
  # A new version of nginx (here the same one again) keeps the choice: its package scripts
  # re-enable only what was enabled. (Kept from starting it, as a server on the machine's port 80.)
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
  in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall nginx-common nginx >"$work/test-reinstall.log" 2>&1 ||
    fail "test: reinstalling nginx failed"
  rm -f "$root/usr/sbin/policy-rc.d"
  links=$(enabled_links init nginx)
  if [ -n "$links" ]; then fail "test: nginx enabled again by its reinstall: $(echo $links)"; else pass "test: nginx stays disabled through a reinstall"; fi
}

# Ctrl-C once FILE (a pattern) exists in the root: SIGINT to the install's whole process group, as
# a terminal sends it. Prints "install ended STATUS".
interrupt_install() {
  in_root bash -c 'setsid bash /src/scripts/install-deps.sh test & pid=$!
      until kill -0 -- -$pid 2>/dev/null; do sleep 0.05; done
      until compgen -G "$1" >/dev/null; do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
      kill -INT -- -$pid; wait $pid; echo "install ended $?"' interrupt "$1"
}
check_interrupted() {
  if grep -q "install ended [1-9]" "$work/$1.log"; then pass "$1: the install ended on Ctrl-C"
  else fail "$1: the install did not end on Ctrl-C (log: $work/$1.log)"; fi
}
case_interrupt() {
  # While apt-get downloads the packages.
  new_root interrupt
  rm -f "$root"/var/cache/apt/archives/*.deb
  interrupt_install "/var/cache/apt/archives/partial/*.deb" >"$work/interrupt.log" 2>&1 || true
  check_interrupted interrupt
  check_policy_gone interrupt
  # While dpkg unpacks them, once nginx's service is there.
  new_root interrupt-unpack
  rm -f "$root"/var/cache/apt/archives/*.deb
  local before
  before=$(services_of)
  interrupt_install "/etc/init.d/nginx" >"$work/interrupt-unpack.log" 2>&1 || true
  check_interrupted interrupt-unpack
  check_policy_gone interrupt-unpack
  check_not_enabled interrupt-unpack "$(comm -13 <(echo "$before") <(services_of) | server_services)"
  check_no_server_running interrupt-unpack
  # A policy the machine had stays.
  new_root interrupt-kept
  rm -f "$root"/var/cache/apt/archives/*.deb
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
  interrupt_install "/var/cache/apt/archives/partial/*.deb" >"$work/interrupt-kept.log" 2>&1 || true
  check_interrupted interrupt-kept
  if [ -x "$root/usr/sbin/policy-rc.d" ]; then pass "interrupt-kept: the machine's own policy-rc.d kept"; else fail "interrupt-kept: the machine's own policy-rc.d removed"; fi
}

for c in "${cases[@]}"; do
  echo "== $c"
  "case_$c"
done
release_root
echo "fresh-root: $failures failure(s)"
[ $failures -eq 0 ]
