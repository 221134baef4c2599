"""The package sets of scripts/install-deps.sh checked against the packages' own files on this
machine, where the test command has installed both sets:
- no package of the run set ships a service (a systemd unit or an init script), and no package the
  run set pulls in ships a server: a service started with the multi-user system (an init script
  for runlevels 2 to 5, a service or socket unit wanted by the multi-user, graphical, default or
  sockets target);
- the same reading finds the servers of the test peers (nginx, tinyproxy, danted, the system bus),
  so that it is not blind;
- the run set lies within the test set, and no package is named twice;
- the fonts the run set brings, with all it pulls in, have every letter the program shows in the
  languages it offers: the translations of its catalogues and the languages' own names in the
  language list (a letter no font has is drawn as a box).
usage: package_lists.py SOURCE_DIR
"""
import glob
import os
import re
import subprocess
import sys
import unicodedata
import xml.etree.ElementTree as ElementTree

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


def offered_texts(source_dir):
    """Language code -> the translations of every catalogue of the language, and the language list
    -> the languages' own names; the languages offered are those of the application's own catalogue.
    Also the languages offered that have no name of their own."""
    i18n = os.path.join(source_dir, "i18n")
    offered = {os.path.basename(f)[len("zeltoImageCompressor_"):-len(".ts")].lower()
               for f in glob.glob(os.path.join(i18n, "zeltoImageCompressor_*.ts"))}
    texts = {code: [] for code in offered}
    for path in glob.glob(os.path.join(i18n, "*_*.ts")):
        code = re.search(r"_([a-z]{2}(?:_[A-Za-z]{2})?)\.ts$", path).group(1).lower()
        if code not in texts:
            continue
        for translation in ElementTree.parse(path).iter("translation"):
            if translation.get("type") not in ("obsolete", "vanished"):
                texts[code].append("".join(translation.itertext()))
    with open(os.path.join(source_dir, "gui", "Translator.cpp"), encoding="utf-8") as f:
        names = dict(re.findall(r'\{QStringLiteral\("([a-z_]+)"\), QStringLiteral\("([^"]+)"\)\}', f.read()))
    # The list of languages shows each by its own name, whichever language the program is in.
    texts["the language list"] = [names.get(code, "") for code in offered]
    return texts, offered - set(names)


def font_characters(packages):
    """The fonts the packages install and the characters any of them has (as fontconfig reads them)."""
    fonts = sorted({f for package in packages for f in files_of(package)
                    if f.startswith("/usr/share/fonts/") and f.lower().endswith((".ttf", ".otf", ".ttc"))
                    and os.path.isfile(f)})
    covered = set()
    for font in fonts:
        out = subprocess.run(["fc-query", "--format=%{charset}\n", font], check=True, capture_output=True,
                             text=True).stdout
        for span in out.split():
            first, _, last = span.partition("-")
            covered.update(range(int(first, 16), int(last or first, 16) + 1))
    return fonts, covered


def shown(character):
    """Whether a character is drawn with a glyph (not a control, a format mark or a line break)."""
    return unicodedata.category(character) not in ("Cc", "Cf", "Zl", "Zp")


def main():
    source_dir = sys.argv[1]
    script = os.path.join(source_dir, "scripts", "install-deps.sh")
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

    texts, unnamed = offered_texts(source_dir)
    if unnamed:
        faults.append(f"languages offered with no name of their own: {' '.join(sorted(unnamed))}")
    fonts, covered = font_characters(pulled)
    print(f"run set fonts: {' '.join(os.path.basename(f) for f in fonts) or 'none'}")
    for code in sorted(texts):
        missing = sorted({c for text in texts[code] for c in text if shown(c) and ord(c) not in covered})
        if missing:
            sample = "".join(missing[:20])
            faults.append(f"{code}: {len(missing)} letters in no font of the run set, among them {sample}")
    print(f"texts checked: {', '.join(sorted(texts))}")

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
