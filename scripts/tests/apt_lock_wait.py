"""scripts/install-deps.sh beside another apt at work, as on a fresh machine whose daily update and
upgrade run at boot: while another process holds the package lists' lock, the install says which
process holds it and waits, and runs "apt-get update" only once it is free; then it waits the same
way for the locks "apt-get install" takes (the dpkg frontend lock, dpkg's own and the downloads'
lock), and installs once they are free. Stopped while it waits, it ends at once and leaves nothing
behind: no waiting process, no policy-rc.d of its own, no temporary file.

The script runs for real, with the real apt-get, dpkg-query and apt-config, against a copy of apt's
and dpkg's state in a temporary folder (APT_CONFIG and DPKG_ADMINDIR name it): the copy of the
installed packages lacks one package of the test set, which a local repository offers, and the
program apt runs as dpkg only writes down how it was called. It runs in a mount namespace of its
own whose /usr/sbin is an empty folder of the test, so that the policy-rc.d it writes there is seen
by the test and by no package install of the machine. This process holds the locks from helper
processes, each ended (its locks with it) before the test ends.
usage: apt_lock_wait.py SOURCE_DIR
"""
import os
import queue
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

MISSING = "pngcheck"  # a package of the test set that nothing else depends on
WAIT = 90  # seconds for anything the script should do next, beside a busy machine

HOLDER = r"""
import fcntl, sys
files = [open(path, "a") for path in sys.argv[1:]]
for file in files:
    fcntl.lockf(file, fcntl.LOCK_EX | fcntl.LOCK_NB)
print("held", flush=True)
sys.stdin.read()
"""

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout


class AptWorld:
    """apt's and dpkg's state in a folder: the installed packages but MISSING, a repository offering
    it, apt's lock files, and a dpkg that writes down its calls."""

    def __init__(self, root):
        self.root = root
        self.lists = os.path.join(root, "lists")
        self.archives = os.path.join(root, "cache", "archives")
        self.admin = os.path.join(root, "dpkg")
        self.dpkg_calls = os.path.join(root, "dpkg-calls")
        self.sbin = os.path.join(root, "sbin")
        self.tmp = os.path.join(root, "tmp")
        for folder in (os.path.join(self.lists, "partial"), os.path.join(self.archives, "partial"),
                       os.path.join(self.admin, "updates"), os.path.join(root, "state"),
                       os.path.join(root, "etc", "sources.list.d"), os.path.join(root, "log"),
                       os.path.join(root, "package", "DEBIAN"), os.path.join(root, "repository"), self.sbin, self.tmp):
            os.makedirs(folder)
        for lock in self.locks():
            open(lock, "w").close()
        with open("/var/lib/dpkg/status") as status:
            stanzas = status.read().split("\n\n")
        kept = [s for s in stanzas if s.strip() and not re.match(r"Package: %s\n" % re.escape(MISSING), s)]
        if len(kept) != len([s for s in stanzas if s.strip()]) - 1:
            raise SystemExit("%s is not installed on this machine: run scripts/install-deps.sh test" % MISSING)
        with open(os.path.join(self.admin, "status"), "w") as status:
            status.write("\n\n".join(kept) + "\n")
        control = ("Package: %s\nVersion: 99.0\nArchitecture: all\nMaintainer: Tests <tests@localhost>\n"
                   "Description: a stand-in of the test\n" % MISSING)
        with open(os.path.join(root, "package", "DEBIAN", "control"), "w") as file:
            file.write(control)
        deb = os.path.join(root, "repository", "%s_99.0_all.deb" % MISSING)
        run("dpkg-deb", "--build", os.path.join(root, "package"), deb)
        digest = run("sha256sum", deb).split()[0]
        with open(os.path.join(root, "repository", "Packages"), "w") as file:
            file.write(control + "Filename: ./%s\nSize: %d\nSHA256: %s\n"
                       % (os.path.basename(deb), os.path.getsize(deb), digest))
        with open(os.path.join(root, "etc", "sources.list"), "w") as file:
            file.write("deb [trusted=yes] file:%s/repository ./\n" % root)
        dpkg = os.path.join(root, "dpkg-stand-in")
        with open(dpkg, "w") as file:
            file.write('#!/bin/sh\necho "$*" >> "%s"\n' % self.dpkg_calls)
        os.chmod(dpkg, 0o755)
        # apt reads it first: every folder apt writes or reads its sources and settings from is
        # one of the world's, the program it runs as dpkg the stand-in.
        self.config = os.path.join(root, "apt.conf")
        with open(self.config, "w") as file:
            for key, value in (("Dir::Etc", root + "/etc"), ("Dir::State", root + "/state"),
                               ("Dir::State::lists", self.lists), ("Dir::State::status", self.admin + "/status"),
                               ("Dir::Cache", root + "/cache"), ("Dir::Log", root + "/log"),
                               ("Dir::Bin::dpkg", dpkg), ("APT::Sandbox::User", "root")):
                file.write('%s "%s";\n' % (key, value))

    def lists_lock(self):
        return os.path.join(self.lists, "lock")

    def install_locks(self):
        return [os.path.join(self.admin, "lock-frontend"), os.path.join(self.admin, "lock"),
                os.path.join(self.archives, "lock")]

    def locks(self):
        return [self.lists_lock()] + self.install_locks()

    def updated(self):
        return any(name.endswith("_Packages") for name in os.listdir(self.lists))

    def installed(self):
        if not os.path.exists(self.dpkg_calls):
            return False
        with open(self.dpkg_calls) as file:
            return any("--unpack" in line and "%s_99.0_all.deb" % MISSING in line for line in file)


class Holder:
    """A process holding fcntl locks on the files, as apt does, until it is released."""

    def __init__(self, paths):
        self.process = subprocess.Popen(["/usr/bin/python3", "-c", HOLDER] + paths, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "held":
            self.release()
            raise SystemExit("could not hold %s" % paths)
        self.pid = self.process.pid

    def release(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Install:
    """scripts/install-deps.sh test in its own mount namespace (as root, or as the root of a user
    namespace of its own), against the world; its output, line by line."""

    def __init__(self, source_dir, world):
        environment = dict(os.environ, APT_CONFIG=world.config, DPKG_ADMINDIR=world.admin, TMPDIR=world.tmp,
                           LC_ALL="C")
        namespace = ["unshare", "--mount", "--propagation", "private"]
        if os.geteuid() != 0:
            namespace.insert(1, "--map-root-user")
        # unshare and sh exec the script: the process started is the script's.
        self.process = subprocess.Popen(
            namespace + ["sh", "-c", 'mount --bind "$0" /usr/sbin && exec bash "$@"', world.sbin,
                         os.path.join(source_dir, "scripts", "install-deps.sh"), "test"],
            env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, start_new_session=True)
        self.lines = []
        self.pending = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.process.stdout:
            self.pending.put(line.rstrip("\n"))
        self.pending.put(None)

    def expect(self, pattern, timeout=WAIT):
        """The first line from here on that matches, or None once the output ended or time ran out."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                line = self.pending.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                return None
            if line is None:
                self.pending.put(None)
                return None
            self.lines.append(line)
            if re.search(pattern, line):
                return line

    def still_waiting(self, seconds):
        """Whether the script is still running after `seconds`, its output read meanwhile."""
        self.expect(r"(?!)", seconds)
        return self.process.poll() is None

    def finish(self, timeout=WAIT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None
        finally:
            self.expect(r"(?!)", 5)

    def end(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()

    def output(self):
        return "\n".join(self.lines)


def waiting_line(path, holder):
    return r"^install-deps: waiting for apt's lock %s, held by process %d \(python3\)$" % (re.escape(path), holder.pid)


def processes_naming(text, besides):
    found = []
    for pid in os.listdir("/proc"):
        if pid.isdigit() and int(pid) != os.getpid() and int(pid) not in besides:
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as file:
                    if text.encode() in file.read():
                        found.append(int(pid))
            except OSError:
                pass
    return found


def nothing_held(world, install, holders):
    """Nothing holds apt's locks: the install runs straight through without a word about them."""
    check(install.finish() == 0, "the install failed:\n" + install.output())
    check(world.updated() and world.installed(), "nothing was installed:\n" + install.output())
    check(not any("waiting" in line for line in install.lines), "it waited for nothing:\n" + install.output())


def held_in_turn(world, install, holders):
    """The lists' lock held by one process, the install's locks by another: each is named and waited
    for, "apt-get update" runs only once the first lets go and "apt-get install" once the second does."""
    lists, install_locks = holders
    if not check(install.expect(waiting_line(world.lists_lock(), lists)),
                 "no line saying it waits for the lists' lock:\n" + install.output()):
        return
    check(install.still_waiting(3) and not world.updated(), "it did not wait for the lists' lock:\n" + install.output())
    lists.release()
    check(install.expect(r"^install-deps: apt's locks are free, going on$"), "no line saying it goes on:\n" + install.output())
    for path in world.install_locks():
        check(install.expect(waiting_line(path, install_locks)),
              "no line saying it waits for %s:\n%s" % (path, install.output()))
    check(world.updated(), "the lists were not updated once their lock was free:\n" + install.output())
    check(install.still_waiting(3) and not world.installed(),
          "it did not wait for the install's locks:\n" + install.output())
    install_locks.release()
    check(install.finish() == 0, "the install failed:\n" + install.output())
    check(world.installed(), "%s was not installed once the locks were free:\n%s" % (MISSING, install.output()))
    check(not any("another apt took a lock" in line for line in install.lines),
          "apt-get ran into a lock it had waited for:\n" + install.output())


def stopped_while_waiting(world, install, holders):
    """Stopped (SIGTERM, as a logout or a service manager ends it) while it waits: it ends at once
    without installing, its waiting process with it, its policy-rc.d and temporary files removed."""
    if not check(install.expect(waiting_line(world.lists_lock(), holders[0])),
                 "no line saying it waits for the lists' lock:\n" + install.output()):
        return
    check(os.path.exists(os.path.join(world.sbin, "policy-rc.d")), "no policy-rc.d while it waits")
    install.process.send_signal(signal.SIGTERM)
    check(install.finish(30) == 143, "the install did not end on SIGTERM:\n" + install.output())
    holder = {holders[0].pid}
    deadline = time.monotonic() + 10
    while processes_naming(world.lists_lock(), holder) and time.monotonic() < deadline:
        time.sleep(0.2)
    check(not processes_naming(world.lists_lock(), holder), "a process waiting for the lock was left running")
    check(os.listdir(world.sbin) == [], "left in /usr/sbin: %s" % os.listdir(world.sbin))
    check(os.listdir(world.tmp) == [], "temporary files left: %s" % os.listdir(world.tmp))
    check(not world.updated() and not world.installed(), "it installed after all")


CASES = [
    (nothing_held, lambda world: []),
    (held_in_turn, lambda world: [[world.lists_lock()], world.install_locks()]),
    (stopped_while_waiting, lambda world: [[world.lists_lock()]]),
]


def main():
    source_dir = sys.argv[1]
    for case, locks in CASES:
        print("== " + case.__name__, flush=True)
        started = time.monotonic()
        with tempfile.TemporaryDirectory() as root:
            world = AptWorld(root)
            holders = []
            install = None
            try:
                for paths in locks(world):
                    holders.append(Holder(paths))
                install = Install(source_dir, world)
                case(world, install, holders)
            finally:
                if install:
                    install.end()
                for holder in holders:
                    holder.release()
        print("   %.1f s" % (time.monotonic() - started), flush=True)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all cases passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
