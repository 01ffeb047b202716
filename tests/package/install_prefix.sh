#!/bin/sh
# Installed under a prefix with a blank, a $ and a % in it (cmake --install --prefix, from the
# package's tree), the desktop entry still passes desktop-file-validate and its Exec, read back
# by the desktop entry rules, names the installed launcher.
#   sh install_prefix.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-prefix.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
PREFIX="$WORK/a b\$c%d"

cmake --install "$PACKAGE_TREE" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 ||
    package_fail "cmake --install --prefix '$PREFIX' failed: $(cat "$WORK/install.log")"
ENTRY=$PREFIX/share/applications/tamborel.desktop
report=$(desktop-file-validate "$ENTRY" 2>&1)
[ $? = 0 ] && [ -z "$report" ] || package_fail "desktop-file-validate: $report"

# The Exec value as a launcher reads it: string escapes first, then quoting, then %%.
exec_path=$(python3 -c 'import re, sys
line = [l for l in open(sys.argv[1]) if l.startswith("Exec=")][0].rstrip("\n")[5:]
value = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(m[1], m[1]), line)
quoted = re.fullmatch(r"\"((?:[^\"\\`$]|\\[\"`$\\])*)\"", value)
if quoted:
    value = re.sub(r"\\(.)", r"\1", quoted[1])
elif re.search(r"[ \t\n\"\x27\\><~|&;$*?#()`]", value):
    sys.exit("Exec=%s needs quoting" % line)
print(value.replace("%%", "%"))' "$ENTRY") || package_fail "the entry's Exec cannot be read back"
[ "$exec_path" = "$PREFIX/games/tamborel" ] ||
    package_fail "Exec names '$exec_path', not the launcher under '$PREFIX'"
[ -x "$exec_path" ] || package_fail "the launcher $exec_path is not there"
printf 'PASS: %s names the launcher under %s\n' "$(grep '^Exec=' "$ENTRY")" "'$PREFIX'"
