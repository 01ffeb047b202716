#!/bin/sh
# The Flatpak manifest, as far as this machine can check it without the SDK: it parses; its app
# id is the metainfo's id; it renames the desktop entry and the icon the package installs, and
# starts the command it installs; the sandbox opens the display, the input devices and the
# network only; every archive it downloads is checked against its sha256.
#   sh flatpak.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-flatpak.XXXXXX")
trap 'rm -rf "$ROOT"' EXIT
unpack_package "$ROOT"
MANIFEST=$SOURCE/flatpak/io.github.tamborel.Tamborel.yml
[ -f "$MANIFEST" ] || package_fail "there is no $MANIFEST"

report=$(python3 - "$MANIFEST" "$ROOT/usr/share" "$ROOT/usr/games" <<'CHECK' 2>&1
import configparser, os, sys, xml.etree.ElementTree as tree
import yaml

manifest_path, share, bindir = sys.argv[1:]
try:
    manifest = yaml.safe_load(open(manifest_path))
except yaml.YAMLError as error:
    sys.exit("the manifest does not parse: %s" % error)
faults = []
app_id = manifest.get("app-id")
if manifest.get("runtime") != "org.freedesktop.Platform":
    faults.append("runtime is %r, not org.freedesktop.Platform" % manifest.get("runtime"))

metainfos = os.listdir(os.path.join(share, "metainfo"))
if metainfos != [app_id + ".metainfo.xml"]:
    faults.append("the package's metainfo is %s, not %s.metainfo.xml" % (metainfos, app_id))
else:
    metainfo_id = tree.parse(os.path.join(share, "metainfo", metainfos[0])).findtext("id")
    if metainfo_id != app_id:
        faults.append("app-id %r is not the metainfo's id %r" % (app_id, metainfo_id))

entries = os.listdir(os.path.join(share, "applications"))
if [manifest.get("rename-desktop-file")] != entries:
    faults.append("rename-desktop-file %r, the package installs %s"
                  % (manifest.get("rename-desktop-file"), entries))
else:
    entry = configparser.ConfigParser(interpolation=None)
    entry.read(os.path.join(share, "applications", entries[0]))
    icon = entry["Desktop Entry"]["Icon"]
    if manifest.get("rename-icon") != icon:
        faults.append("rename-icon %r, the entry's icon is %r" % (manifest.get("rename-icon"), icon))
if manifest.get("command") not in os.listdir(bindir):
    faults.append("command %r is not what the package installs: %s"
                  % (manifest.get("command"), os.listdir(bindir)))

allowed = {"--socket=x11", "--socket=wayland", "--share=ipc", "--device=input", "--share=network"}
granted = set(manifest.get("finish-args", []))
if granted != allowed:
    faults.append("finish-args grant %s beyond and lack %s of %s"
                  % (sorted(granted - allowed), sorted(allowed - granted), sorted(allowed)))

modules = manifest.get("modules", [])
if not any(str(m.get("buildsystem", "")).startswith("cmake") for m in modules):
    faults.append("no module is built with CMake")
for module in modules:
    for source in module.get("sources", []):
        if source.get("type") == "archive" and len(str(source.get("sha256", ""))) != 64:
            faults.append("module %s downloads %s unchecked (no sha256)"
                          % (module.get("name"), source.get("url")))
    for command in module.get("post-install", []):
        if "/app/share/metainfo/" in command and app_id + ".metainfo.xml" not in command:
            faults.append("post-install edits another metainfo than the app's: " + command)
print("\n".join(faults))
CHECK
)
[ $? = 0 ] && [ -z "$report" ] || package_fail "the Flatpak manifest: $report"
echo "PASS: the Flatpak manifest parses, names what the package installs, opens display, input and network only"
