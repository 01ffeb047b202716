#!/bin/sh
# The Flatpak manifest, as far as this machine can check it without the SDK: it parses; its app
# id is the metainfo's id; it renames the desktop entry and the icon the package installs, and
# starts the command it installs; the sandbox opens the display (Wayland, and X11 only as its
# fallback), the input devices and the network only, and docs/FLATPAK.md says why for each; the
# runtime is still supported at the newest release's date; the desktop entry names the window's
# class; the tree is copied without .git and the build trees; every archive it downloads is
# checked against its sha256.
#   sh flatpak.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-flatpak.XXXXXX")
trap 'rm -rf "$ROOT"' EXIT
unpack_package "$ROOT"
MANIFEST=$SOURCE/flatpak/io.github.tamborel.Tamborel.yml
[ -f "$MANIFEST" ] || package_fail "there is no $MANIFEST"

report=$(python3 - "$MANIFEST" "$ROOT/usr/share" "$ROOT/usr/games" "$SOURCE/docs/FLATPAK.md" <<'CHECK' 2>&1
import configparser, os, re, sys, xml.etree.ElementTree as tree
import yaml

manifest_path, share, bindir, flatpak_doc_path = sys.argv[1:]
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

allowed = {"--socket=wayland", "--socket=fallback-x11", "--share=ipc", "--device=input",
           "--share=network"}
granted = set(manifest.get("finish-args", []))
if granted != allowed:
    faults.append("finish-args grant %s beyond and lack %s of %s"
                  % (sorted(granted - allowed), sorted(allowed - granted), sorted(allowed)))
if "--socket=x11" in granted and "--socket=wayland" in granted:
    faults.append("x11 beside wayland: X11 would be open in a Wayland session; fallback-x11 is the rule")
flatpak_doc = open(flatpak_doc_path).read()
for permission in sorted(granted):
    if "`%s`" % permission not in flatpak_doc:
        faults.append("FLATPAK.md does not say why the sandbox has %s" % permission)

# A runtime is supported about two years after its August release (YY.08 until September of
# 20YY+2): still so at the date of the newest release.
release = tree.parse(os.path.join(share, "metainfo", app_id + ".metainfo.xml")).find(
    "releases/release").get("date")
runtime = str(manifest.get("runtime-version", ""))
if not re.fullmatch(r"\d\d\.08", runtime):
    faults.append("runtime-version %r is not a yearly YY.08 release" % runtime)
elif "20%02d-09-01" % (int(runtime[:2]) + 2) <= release:
    faults.append("runtime %s is past its support at the release of %s" % (runtime, release))

entry_path = os.path.join(share, "applications", "tamborel.desktop")
if os.path.exists(entry_path):
    entry = configparser.ConfigParser(interpolation=None)
    entry.read(entry_path)
    if entry["Desktop Entry"].get("StartupWMClass") != "tamborel":
        faults.append("the desktop entry's StartupWMClass is not the window's class, tamborel")

modules = manifest.get("modules", [])
if not any(str(m.get("buildsystem", "")).startswith("cmake") for m in modules):
    faults.append("no module is built with CMake")
for module in modules:
    for source in module.get("sources", []):
        if source.get("type") == "dir":
            left_out = {".git", "build", "build-web", ".flatpak-builder"} - set(source.get("skip", []))
            if left_out:
                faults.append("module %s copies %s of its dir source" % (module.get("name"), sorted(left_out)))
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
echo "PASS: the Flatpak manifest parses, names what the package installs, opens display (Wayland, X11 as the fallback), input and network only, each said in FLATPAK.md, on a supported runtime, from a source without .git"
