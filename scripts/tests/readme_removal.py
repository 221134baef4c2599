"""The README's install and removal lines, run as the README prints them, with the prefix typed as
`link/../tree`, where `link` leads into another folder: the install goes where the system resolves
that path (beside the link's target), and the removal, from the same spelling, deletes every file
of that install and nothing of the install that lies at `tree` beside the link, which a `cd` taking
`link/..` by its text would reach. The removal is tried in bash and in dash (the system's sh), and
with the prefix also spelt by its clean absolute path.

The build folder the README's install line names ("build") is a link, in the folder the lines run
in, to the build folder the test is given.
usage: readme_removal.py SOURCE_DIR BUILD_DIR
"""
import hashlib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def readme_command(readme, pattern):
    """The README's one command in backticks that `pattern` matches whole, its line breaks joined."""
    found = re.findall("`(" + pattern + ")`", readme)
    if len(found) != 1:
        raise SystemExit("the README has %d commands matching %r" % (len(found), pattern))
    return " ".join(found[0].split("\n"))


def with_prefix(command, prefix):
    """The command with its placeholder P (a word of its own, not an option's letter) made `prefix`."""
    return re.sub(r"(?<=\s)P(?=\s|$)", lambda _: shlex.quote(prefix), command)


def run(shell, command, folder):
    environment = {key: value for key, value in os.environ.items() if key not in ("CDPATH", "DESTDIR")}
    done = subprocess.run([shell, "-c", command], cwd=folder, env=environment, capture_output=True, text=True)
    check(done.returncode == 0, "%s -c %r in %s ended with %d: %s" % (shell, command, folder, done.returncode,
                                                                        (done.stdout + done.stderr)[-3000:]))


def snapshot(root):
    """Every entry under `root` by its path: its kind and mode, a file's bytes by their digest."""
    entries = {}
    for folder, folders, files in os.walk(root):
        for name in folders + files:
            path = os.path.join(folder, name)
            status = os.lstat(path)
            entry = "%o " % status.st_mode
            if os.path.islink(path):
                entry += "-> " + os.readlink(path)
            elif os.path.isfile(path):
                with open(path, "rb") as file:
                    entry += hashlib.sha256(file.read()).hexdigest()
            entries[os.path.relpath(path, root)] = entry
    return entries


def files_under(root):
    return sorted(os.path.relpath(os.path.join(folder, name), root)
                  for folder, _, files in os.walk(root) for name in files)


def main():
    source_dir, build_dir = sys.argv[1], sys.argv[2]
    with open(os.path.join(source_dir, "README.md"), encoding="utf-8") as file:
        readme = file.read()
    install = readme_command(readme, r"cmake --install build --prefix P")
    removal = readme_command(readme, r"cd [^`]*\.application-files")
    print("install: " + install + "\nremoval: " + removal, flush=True)

    with tempfile.TemporaryDirectory() as root:
        work = os.path.join(root, "work")
        far = os.path.join(root, "far")
        os.makedirs(work)
        os.makedirs(os.path.join(far, "deep"))
        os.symlink("../far/deep", os.path.join(work, "link"))
        os.symlink(os.path.abspath(build_dir), os.path.join(work, "build"))
        own = os.path.join(far, "tree")
        beside = os.path.join(work, "tree")

        started = time.monotonic()
        run("bash", with_prefix(install, "tree"), work)
        run("bash", with_prefix(install, "link/../tree"), work)
        print("two installs: %.1f s" % (time.monotonic() - started), flush=True)
        listed = os.path.join(own, ".application-files")
        if not check(os.path.isfile(listed), "the install through the link made no " + listed):
            return 1
        with open(listed, encoding="utf-8") as file:
            check(sorted(line for line in file.read().split("\n") if line) == files_under(own),
                  "the list of the install through the link is not its files")
        kept = os.path.join(root, "kept")
        shutil.copytree(own, kept, symlinks=True)
        before = snapshot(work)
        check(len(files_under(beside)) > 3, "the install beside the link has too few files")

        for shell in ("bash", "dash"):
            for spelling in ("link/../tree", own):
                case = "%s, the prefix spelt %s" % (shell, spelling)
                print("== " + case, flush=True)
                shutil.rmtree(own, ignore_errors=True)
                shutil.copytree(kept, own, symlinks=True)
                run(shell, with_prefix(removal, spelling), work)
                check(files_under(own) == [], "%s: files left in the install's own folder: %s" % (case, files_under(own)))
                check(snapshot(work) == before, "%s: the folder of the lines (and the install beside the link) changed"
                      % case)
                check(os.listdir(os.path.join(far, "deep")) == [], "%s: the link's target changed" % case)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all cases passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
