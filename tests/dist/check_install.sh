#!/usr/bin/env bash
# check_install.sh BUILD_DIR CPACK: installs the build into a temporary prefix and checks it as
# a desktop would (menu entry, icons, AppStream metainfo, manual pages, stripped binaries, the
# data the game reads), then builds the Debian package and checks its files and dependencies,
# and that lintian finds nothing to say about it.
set -euo pipefail
build=$1 cpack=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

id=org.ghostmaze.GhostMaze
expected=(
  bin/ghostmaze bin/ghostmaze-mazegen
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml
  share/man/man6/ghostmaze.6.gz share/man/man6/ghostmaze-mazegen.6.gz
  share/doc/ghostmaze/copyright share/doc/ghostmaze/changelog.gz
  share/ghostmaze/Maps/Map1.mzr share/ghostmaze/Graphics/wall1.bmp
  share/ghostmaze/Graphics/ui/title.bmp share/ghostmaze/Graphics/ui/icon.bmp
  share/ghostmaze/Audio/Intro.wav share/ghostmaze/Ghost.x share/ghostmaze/coin.x
)
for n in 16 24 32 48 64 128 256; do expected+=(share/icons/hicolor/${n}x${n}/apps/ghostmaze.png); done
for f in "${expected[@]}"; do [ -s "$prefix/$f" ] || fail "not installed: $f"; done
[ ! -e "$prefix/bin/mazegen" ] || fail "the generator is installed under the generic name mazegen"

# Each icon is a PNG of its folder's size.
for n in 16 24 32 48 64 128 256; do
  info=$(file "$prefix/share/icons/hicolor/${n}x${n}/apps/ghostmaze.png")
  [[ $info == *"PNG image data, $n x $n, 8-bit/color RGBA"* ]] || fail "icon $n: $info"
done

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
grep -qx "Icon=ghostmaze" "$prefix/share/applications/$id.desktop" || fail "desktop entry icon"
grep -qx "Exec=ghostmaze %f" "$prefix/share/applications/$id.desktop" || fail "desktop entry command"
# The entry opens map files: its MIME type is the one the shared-mime-info file gives *.mzr.
mime=application/x-ghostmaze-map
grep -qx "MimeType=$mime;" "$prefix/share/applications/$id.desktop" || fail "desktop entry MIME type"
xmllint --noout "$prefix/share/mime/packages/$id.xml" || fail "the MIME type file is not XML"
grep -q "<mime-type type=\"$mime\">" "$prefix/share/mime/packages/$id.xml" || fail "MIME type name"
grep -q '<glob pattern="\*.mzr"/>' "$prefix/share/mime/packages/$id.xml" || fail "MIME type glob"
# shared-mime-info reads the file as a desktop would (on a copy: the prefix stays as installed).
cp -r "$prefix/share/mime" "$work/mime"
update-mime-database "$work/mime" || fail "update-mime-database"
grep -q "^$mime:\*\.mzr$" "$work/mime/globs" || fail "update-mime-database does not map *.mzr"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
for page in ghostmaze ghostmaze-mazegen; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/$page.6.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
  # The pages name the data folder where this install put it.
  zcat "$prefix/share/man/man6/$page.6.gz" | grep -qF "$prefix/share/ghostmaze/" ||
    fail "man $page does not name $prefix/share/ghostmaze"
done
# No placeholder address is left in anything installed.
if grep -rl "example\.org" "$prefix"; then fail "placeholder addresses in the files above"; fi

# Optimised binaries are installed without their symbol tables.
for b in ghostmaze ghostmaze-mazegen; do
  if readelf -S "$prefix/bin/$b" | grep -qE '\.symtab|\.debug_info'; then fail "$b is not stripped"; fi
done

# The installed generator works from its new place and its map is one the game lists.
"$prefix/bin/ghostmaze-mazegen" 9 9 1 "$work/Test.mzr" || fail "installed ghostmaze-mazegen"
head -c 6 "$work/Test.mzr" | grep -q "^0,9,9," || fail "installed ghostmaze-mazegen wrote no map"

# The Debian package: the same files under /usr, the programs in /usr/games as the games section
# has them, dependencies from the linked libraries.
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$work"/package/ghostmaze_*.deb)
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's#^\./##' >"$work/contents"
for f in "${expected[@]}"; do
  f=${f/#bin\//games/}
  grep -qx "usr/$f" "$work/contents" || fail "not in the package: usr/$f"
done
if grep -vE '^usr/(games|share/(applications|metainfo|mime/packages|man/man6|doc/ghostmaze|ghostmaze|icons/hicolor))(/|$)' \
  "$work/contents" | grep -vxE 'usr/|usr/share/|usr/share/man/|usr/share/doc/|usr/share/icons/|usr/share/mime/'; then
  fail "the package holds files outside the game's folders (above)"
fi
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libopenal1 libepoxy0 libc6; do
  [[ $depends == *"$lib "* || $depends == *"$lib," ]] || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "package section"
if dpkg-deb --field "$deb" | grep -i "example\.org"; then fail "placeholder addresses in the control file"; fi
mkdir "$work/unpacked"
dpkg-deb --extract "$deb" "$work/unpacked"
zcat "$work/unpacked/usr/share/man/man6/ghostmaze.6.gz" | grep -qF "/usr/share/ghostmaze/" ||
  fail "the package's manual page does not name /usr/share/ghostmaze"
# lintian: no error and no warning (informational tags are allowed). It warns about running as
# root, which CI does: that line is not about the package.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  { grep -v "running with root privileges" "$work/lintian.log"; fail "lintian"; }
echo "installed and packaged: $(wc -l <"$work/contents") entries in $(basename "$deb")"
