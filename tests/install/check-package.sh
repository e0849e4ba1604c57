#!/usr/bin/env bash
# Checks what this build installs and packages: the desktop entries pass desktop-file-validate,
# `cpack -G DEB` makes a package whose control data and file list are right, and the package
# unpacks (dpkg -x, no root needed) into the same tree.
# usage: check-package.sh BUILD_DIR CMAKE CPACK
set -euo pipefail

build=$(cd "$1" && pwd)
cmake=$2
cpack=$3

scratch=$(mktemp -d /tmp/orvane-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "check-package: $*" >&2
    exit 1
}

# The installed entries.
DESTDIR="$scratch/root" "$cmake" --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; fail "cmake --install failed"; }
for entry in usr/share/applications/orvane.desktop \
    usr/share/doc/orvane/examples/orvane-autostart.desktop; do
    [ -f "$scratch/root/$entry" ] || fail "$entry is not installed"
    out=$(desktop-file-validate "$scratch/root/$entry" 2>&1) || fail "$entry: $out"
    # Hints are advice; errors and warnings are not.
    if grep -qE 'error|warning' <<<"$out"; then
        fail "$entry: $out"
    fi
done
grep -qx 'Exec=orvane' "$scratch/root/usr/share/applications/orvane.desktop" ||
    fail "the desktop entry does not start orvane"
grep -qx 'Icon=orvane' "$scratch/root/usr/share/applications/orvane.desktop" ||
    fail "the desktop entry does not name the icon"

# The man page formats without complaint.
if command -v groff >/dev/null; then
    warnings=$(groff -man -Tutf8 -ww -z "$scratch/root/usr/share/man/man1/orvane.1" 2>&1)
    [ -z "$warnings" ] || fail "orvane.1: $warnings"
fi

# The package.
(cd "$scratch" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" \
    >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack failed"; }
debs=("$scratch"/package/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}

info=$(dpkg-deb --info "$deb")
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = orvane ] || fail "Package: $(field Package)"
[ -n "$(field Version)" ] || fail "no Version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
grep -q '@' <<<"$(field Maintainer)" || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
# dpkg-shlibdeps named the libraries the programs link.
for lib in libc6 libx11-6 libfreetype6 libfontconfig1 libpng16-16; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
grep -q 'fonts-' <<<"$depends" || fail "Depends names no fonts: $depends"

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
for file in /usr/bin/orvane /usr/bin/orvane-render /usr/libexec/orvane/velkkw16 \
    /usr/libexec/orvane/winhelp /usr/share/orvane/orvane.help /usr/share/orvane/VELKNEWS.help \
    /usr/share/applications/orvane.desktop /usr/share/man/man1/orvane.1 \
    /usr/share/doc/orvane/examples/orvane-autostart.desktop \
    /usr/share/icons/hicolor/16x16/apps/orvane.png /usr/share/icons/hicolor/32x32/apps/orvane.png \
    /usr/share/icons/hicolor/48x48/apps/orvane.png \
    /usr/share/icons/hicolor/256x256/apps/orvane.png; do
    grep -qx "$file" <<<"$contents" || fail "the package lacks $file"
done
# Only the prefix, and no file of the build tree.
if grep -vE '^/$|^/usr(/|$)' <<<"$contents" | grep -q .; then
    fail "files outside /usr: $(grep -vE '^/$|^/usr(/|$)' <<<"$contents")"
fi
# Files are owned by root in the package (it is made without root).
if dpkg-deb --contents "$deb" | awk '{print $2}' | grep -v '^root/root$' | grep -q .; then
    fail "files not owned by root/root"
fi

# Unpacked without root: the programs run from there and print their version.
dpkg -x "$deb" "$scratch/unpacked"
version=$(env -u DISPLAY "$scratch/unpacked/usr/bin/orvane" --version)
[ "$version" = "VELK Orvane Screen Saver $(field Version)" ] ||
    fail "the unpacked orvane says '$version', the package is $(field Version)"
cmp -s "$scratch/unpacked/usr/share/orvane/orvane.help" "$scratch/root/usr/share/orvane/orvane.help" ||
    fail "the packaged help differs from the installed one"

# Installed into and removed from a scratch root of its own (an empty dpkg database, so the
# libraries it depends on are not there: their check is what --force-depends skips).
scratchroot="$scratch/dpkgroot"
mkdir -p "$scratchroot/var/lib/dpkg/info" "$scratchroot/var/lib/dpkg/updates"
touch "$scratchroot/var/lib/dpkg/status"
dpkg_root() {
    dpkg --root="$scratchroot" --force-not-root --force-script-chrootless \
        --log="$scratch/dpkg.log" "$@"
}
dpkg_root --force-depends -i "$deb" >"$scratch/dpkg-install.log" 2>&1 ||
    { cat "$scratch/dpkg-install.log"; fail "dpkg -i into a scratch root failed"; }
[ "$(dpkg_root -s orvane | sed -n 's/^Status: //p')" = "install ok installed" ] ||
    fail "the package is not installed in the scratch root"
[ -x "$scratchroot/usr/libexec/orvane/velkkw16" ] || fail "dpkg -i did not unpack the monitor"
dpkg_root -r orvane >"$scratch/dpkg-remove.log" 2>&1 ||
    { cat "$scratch/dpkg-remove.log"; fail "dpkg -r failed"; }
if [ -e "$scratchroot/usr" ]; then
    fail "dpkg -r left files behind: $(find "$scratchroot/usr" | head)"
fi

echo "$info" | sed -n '1,40p'
echo "check-package: $(wc -l <<<"$contents") entries in $(basename "$deb"), all present"
