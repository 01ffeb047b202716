#!/bin/sh
# The package build's own tests (dh_auto_test in debian/rules: every CTest test its
# --exclude-regex leaves in) run only what a clean chroot holds: each test's program is built by
# the build, or is found on a plain PATH in a package that Build-Depends names (with the
# <!nocheck> ones), that one of those depends on, an essential package or build-essential's.
#   sh build_depends.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"

report=$(cd "$BUILD" && ctest --show-only=json-v1 2>/dev/null | python3 -c '
import json, os, re, shutil, subprocess, sys

build, source = sys.argv[1:]
rules = open(os.path.join(source, "debian/rules")).read()
excluded = re.search(r"--exclude-regex \x27([^\x27]*)\x27", rules)
if not excluded:
    sys.exit("debian/rules runs ctest without an --exclude-regex this check can read")
control = open(os.path.join(source, "debian/control")).read()
field = re.search(r"^Build-Depends:(.*?)^\S", control, re.S | re.M).group(1)
named = {re.split(r"[\s(<\[]", item.strip())[0] for item in field.split(",") if item.strip()}

def query(fmt, *packages):
    result = subprocess.run(["dpkg-query", "-W", "-f=" + fmt, *packages],
                            capture_output=True, text=True)
    return result.stdout

def depends(package):
    line = query("${Depends}, ${Pre-Depends}", package)
    return {re.split(r"[\s(:]", alt.split("|")[0].strip())[0]
            for alt in line.split(",") if alt.strip()}

allowed = set(named)
for package in named:
    allowed |= depends(package)
allowed |= {"build-essential"} | depends("build-essential")
for line in query("${Package} ${Essential}\n").splitlines():
    name, _, essential = line.partition(" ")
    if essential == "yes":
        allowed.add(name)

faults = []
for test in json.load(sys.stdin)["tests"]:
    if re.search(excluded.group(1), test["name"]) or not test.get("command"):
        continue
    program = test["command"][0]
    if program.startswith(build + "/") or program.endswith("_NOT_BUILT"):
        continue  # built by the package build itself
    found = shutil.which(os.path.basename(program), path="/usr/sbin:/usr/bin:/sbin:/bin")
    if not found:
        faults.append("%s runs %s, which a plain PATH does not hold" % (test["name"], program))
        continue
    owner = subprocess.run(["dpkg", "-S", found], capture_output=True, text=True).stdout
    owner = owner.split(":")[0]
    if owner not in allowed:
        faults.append("%s runs %s, from %s, which Build-Depends brings in neither by name nor "
                      "as a dependency" % (test["name"], found, owner or "no package"))
print("\n".join(faults))
' "$(realpath "$BUILD")" "$SOURCE" 2>&1)
[ $? = 0 ] && [ -z "$report" ] || package_fail "the package build's tests: $report"
echo "PASS: every program the package build's tests run comes with Build-Depends"
