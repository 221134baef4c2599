"""The package sets of scripts/install-deps.sh checked against the packages' own files on this
machine, where the test command has installed both sets:
- no package of the run set ships a service (a systemd unit or an init script), and no package the
  run set pulls in ships a server: a service started with the multi-user system (an init script
  for runlevels 2 to 5, a service or socket unit wanted by the multi-user, graphical, default or
  sockets target);
- the same reading finds the servers of the test peers (nginx, tinyproxy, danted, the system bus),
  so that it is not blind;
- the run set lies within the test set, and no package is named twice.
usage: package_lists.py INSTALL_DEPS_SCRIPT
"""
import os
import re
import subprocess
import sys

INFO = "/var/lib/dpkg/info"
SERVICE_DIRS = ("/lib/systemd/system/", "/usr/lib/systemd/system/", "/etc/systemd/system/", "/etc/init.d/")
BOOT_TARGETS = {"multi-user.target", "graphical.target", "default.target", "sockets.target"}
# Test peers and the service each must be seen to bring.
PEERS = {"nginx": "nginx", "tinyproxy": "tinyproxy", "dante-server": "danted", "dbus": "dbus"}


def package_set(script, name):
    out = subprocess.run(["bash", script, name, "--list"], check=True, capture_output=True, text=True).stdout
    return out.split()


def installed_packages():
    """Name -> dependency groups, and virtual name -> providers, of the installed packages."""
    out = subprocess.run(["dpkg-query", "-W", "-f=${Package}\t${db:Status-Abbrev}\t${Provides}\t${Pre-Depends}, ${Depends}\n"],
                         check=True, capture_output=True, text=True).stdout
    depends, providers = {}, {}
    for line in out.splitlines():
        name, status, provides, dependencies = line.split("\t")
        if not status.startswith("ii"):
            continue
        groups = []
        for group in dependencies.split(","):
            alternatives = [re.sub(r"\(.*?\)|\[.*?\]", "", a).split()[0].split(":")[0]
                            for a in group.split("|") if a.strip()]
            if alternatives:
                groups.append(alternatives)
        depends[name] = groups
        for provided in provides.split(","):
            provided = provided.split("(")[0].strip()
            if provided:
                providers.setdefault(provided, []).append(name)
    return depends, providers


def closure(roots, depends, providers):
    """The installed packages the roots pull in, each dependency met by its first installed alternative."""
    def resolve(name):
        if name in depends:
            return name
        return providers.get(name, [None])[0]

    seen, stack = set(), list(roots)
    while stack:
        package = resolve(stack.pop())
        if package is None or package in seen:
            continue
        seen.add(package)
        for alternatives in depends[package]:
            met = next((a for a in alternatives if resolve(a)), None)
            if met:
                stack.append(met)
    return seen


def files_of(package):
    """The files dpkg lists for an installed package (its own record, read as dpkg-query -L does)."""
    for name in [package] + sorted(n[:-len(".list")] for n in os.listdir(INFO) if n.startswith(package + ":")):
        try:
            with open(os.path.join(INFO, name + ".list"), errors="replace") as f:
                return [line.rstrip("\n") for line in f if line.startswith("/")]
        except FileNotFoundError:
            continue
    out = subprocess.run(["dpkg-query", "-L", package], capture_output=True, text=True).stdout
    return [f for f in out.splitlines() if f.startswith("/")]


def service_files(package):
    return [f for f in files_of(package)
            if f.startswith(SERVICE_DIRS) and (os.path.isfile(f) or os.path.islink(f))]


def starts_at_boot(path):
    """Whether a service file of a package starts with the multi-user system."""
    parent = os.path.basename(os.path.dirname(path))
    if parent.endswith(".wants") and parent[:-len(".wants")] in BOOT_TARGETS:
        return True
    try:
        with open(path, errors="replace") as f:
            text = f.read()
    except OSError:
        return False
    if "/init.d/" in path:
        start = re.search(r"^#\s*Default-Start:(.*)$", text, re.M)
        return bool(start and set(start.group(1).split()) & {"2", "3", "4", "5"})
    if not path.endswith((".service", ".socket")):
        return False
    wanted = re.findall(r"^\s*(?:WantedBy|RequiredBy)\s*=(.*)$", text, re.M)
    return any(set(w.split()) & BOOT_TARGETS for w in wanted)


def main():
    script = sys.argv[1]
    run, test = package_set(script, "run"), package_set(script, "test")
    faults = []
    for name, packages in (("run", run), ("test", test)):
        twice = sorted({p for p in packages if packages.count(p) > 1})
        if twice:
            faults.append(f"the {name} set names packages twice: {' '.join(twice)}")
    if not run or not set(run) <= set(test):
        faults.append("the run set is empty or not within the test set")

    depends, providers = installed_packages()
    missing = [p for p in test if p not in depends]
    if missing:
        faults.append("not installed, so not checked (run scripts/install-deps.sh test): " + " ".join(missing))

    for package in run:
        for path in service_files(package):
            faults.append(f"the run set names {package}, which ships the service {path}")
    pulled = closure(run, depends, providers)
    for package in sorted(pulled):
        for path in service_files(package):
            if starts_at_boot(path):
                faults.append(f"the run set pulls in {package}, whose {path} starts with the system")
    print(f"run set: {len(run)} packages named, {len(pulled)} installed with them")

    for peer, service in PEERS.items():
        if peer not in depends:
            continue
        serving = [path for package in closure([peer], depends, providers) for path in service_files(package)
                   if starts_at_boot(path) and os.path.basename(path).split(".")[0] == service]
        if not serving:
            faults.append(f"no server of {peer} found: the check does not see servers")
        else:
            print(f"{peer}: server seen in {' '.join(serving)}")

    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
