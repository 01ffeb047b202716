"""Makes DIRECTORY a PATH of the programs that a system holding only PACKAGE... (with what they
depend on) and the essential packages has: one link per program, to where it lies here.

    python3 depends_path.py DIRECTORY PACKAGE...
"""
import os
import re
import subprocess
import sys

PROGRAM_DIRS = ("/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/usr/bin", "/sbin", "/bin")


def installed():
    """Each installed package's dependencies (the first choice of each alternative) and whether
    it is essential."""
    fields = "${Package}\t${Essential}\t${Pre-Depends}, ${Depends}\t${db:Status-Abbrev}\n"
    listing = subprocess.run(["dpkg-query", "-W", "-f=" + fields], capture_output=True,
                             text=True, check=True).stdout
    packages = {}
    for line in listing.splitlines():
        name, essential, depends, status = line.split("\t")
        if not status.startswith("ii"):
            continue
        choices = [re.split(r"[\s(:]", item.split("|")[0].strip())[0]
                   for item in depends.split(",") if item.strip()]
        packages[name] = (essential == "yes", choices)
    return packages


def closure(roots, packages):
    wanted, todo = set(), list(roots)
    while todo:
        name = todo.pop()
        if name in wanted or name not in packages:
            continue
        wanted.add(name)
        todo.extend(packages[name][1])
    return wanted


def programs(package):
    listing = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True).stdout
    for path in listing.splitlines():
        if os.path.dirname(path) in PROGRAM_DIRS and os.path.isfile(path) \
                and os.access(path, os.X_OK):
            yield path


def main():
    directory, roots = sys.argv[1], sys.argv[2:]
    packages = installed()
    missing = [name for name in roots if name not in packages]
    if missing:
        sys.exit("not installed: " + " ".join(missing))
    essential = [name for name, (is_essential, _) in packages.items() if is_essential]
    os.makedirs(directory, exist_ok=True)
    for package in sorted(closure(roots + essential, packages)):
        for path in programs(package):
            link = os.path.join(directory, os.path.basename(path))
            if not os.path.lexists(link):
                os.symlink(path, link)


main()
