#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks what it holds: the files, the declared
# dependencies, the desktop entry, the software-centre entry and the manual page, and that the
# packaged program runs from where the package puts it.
#   check_package.sh CPACK BUILD_DIR SOURCE_DIR VERSION
# Exits 77 (skipped) when a checking tool is missing.
set -euo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

cpack=$1 build=$2 source=$3 version=$4

for tool in dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli groff readelf ldd; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/install-deps.sh)"; exit 77; }
done

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Into a folder of its own, so that the build folder's own packages are left alone.
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
debs=("$work"/out/kolmeditor_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: no single kolmeditor_*.deb: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") == "kolmeditor_${version}_${arch}.deb" ]] || fail "package file name $(basename "$deb")"

# Files: everything under /usr, owned by root, and the pieces a desktop install needs.
dpkg-deb -c "$deb" >"$work/contents"
awk '{ print $6 }' "$work/contents" | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$work/paths"
outside=$(grep -v -e '^/usr$' -e '^/usr/' "$work/paths" || true)
[[ -z $outside ]] || fail "outside /usr: $outside"
strangers=$(awk '$2 != "root/root" { print $6 }' "$work/contents")
[[ -z $strangers ]] || fail "not owned by root: $strangers"
data=/usr/share/kolmeditor
expected=(/usr/bin/kolmeditor /usr/share/applications/kolmeditor.desktop
          /usr/share/icons/hicolor/scalable/apps/kolmeditor.svg /usr/share/icons/hicolor/128x128/apps/kolmeditor.png
          /usr/share/metainfo/org.kolmeditor.kolmeditor.metainfo.xml /usr/share/man/man1/kolmeditor.1.gz
          $data/Readme.txt $data/english.dic $data/E_to_J.dic $data/J_to_E.dic $data/dictionaries-COPYING.txt)
for page in "$source"/resources/help/*; do expected+=("$data/help/$(basename "$page")"); done
for p in "${expected[@]}"; do grep -qxF "$p" "$work/paths" || fail "missing $p"; done
grep -E '^-rwxr-xr-x .* \./usr/bin/kolmeditor$' "$work/contents" >/dev/null || fail "/usr/bin/kolmeditor is not mode 0755"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == kolmeditor ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), not $version"
[[ -n $(field Maintainer) && -n $(field Description) ]] || fail "Maintainer or Description is empty"
dpkg-deb -I "$deb" >"$work/info"
depends=$(field Depends)
echo "Depends: $depends"
# One alternative group of Depends per line, each alternative a bare package name.
tr ',' '\n' <<<"$depends" | sed 's/([^)]*)//g; s/ //g' >"$work/groups"
depends_on() { awk -F'|' -v p="$1" '{ for (i = 1; i <= NF; i++) if ($i == p) found = 1 } END { exit !found }' "$work/groups"; }

# Every library the program links comes from a package the package depends on.
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/kolmeditor
readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' >"$work/needed"
[[ -s $work/needed ]] || fail "the program names no libraries"
ldd "$program" >"$work/ldd"
# The package that holds a file; merged /usr: dpkg knows a library under /usr/lib or under /lib.
owner() { dpkg -S "$1" 2>/dev/null | awk -F: 'NR == 1 { print $1 }'; }
while read -r soname; do
    # Whole outputs are read (no early exit that would break the pipe under pipefail).
    # ldd shows "soname => path (address)", and the dynamic loader as "path (address)".
    lib=$(awk -v s="$soname" '!lib && $1 == s && $2 == "=>" { lib = $3 }
                              !lib && substr($1, length($1) - length(s)) == "/" s { lib = $1 }
                              END { print lib }' "$work/ldd")
    [[ -n $lib ]] || { fail "library $soname is not on this system"; continue; }
    pkg=$(owner "$(readlink -f "$lib")" || true)
    [[ -n $pkg ]] || pkg=$(owner "$lib" || true)
    [[ -n $pkg ]] || { fail "no package holds $lib"; continue; }
    depends_on "$pkg" || fail "$soname ($pkg) is not in Depends"
done <"$work/needed"
# What the program loads at run time without linking it: the X11 platform plugin and a
# Japanese font; Qt's translations are recommended.
depends_on qt6-qpa-plugins || fail "qt6-qpa-plugins is not in Depends"
grep -qxE '(fonts-ipafont-gothic|fonts-noto-cjk)(\|(fonts-ipafont-gothic|fonts-noto-cjk))*' "$work/groups" ||
    fail "no Japanese font in Depends"
[[ $(field Recommends) == *qt6-translations-l10n* ]] || fail "Recommends: $(field Recommends)"

# The desktop entry opens plain text; the software-centre entry is valid (offline: no URL is
# fetched) and names this version and the desktop entry.
entry=$work/root/usr/share/applications/kolmeditor.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qxF 'MimeType=text/plain;' "$entry" || fail "the desktop entry has no MimeType=text/plain;"
grep -qxF 'Icon=kolmeditor' "$entry" || fail "the desktop entry's icon is not kolmeditor"
metainfo=$work/root/usr/share/metainfo/org.kolmeditor.kolmeditor.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
grep -qF '<launchable type="desktop-id">kolmeditor.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch kolmeditor.desktop"

# The manual page renders without a warning and covers every option of the program's own usage.
gzip -dc "$work/root/usr/share/man/man1/kolmeditor.1.gz" >"$work/kolmeditor.1"
LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$work/kolmeditor.1" 2>"$work/man.err" || fail "groff"
LC_ALL=C.UTF-8 groff -man -Tascii -P-cbou "$work/kolmeditor.1" >"$work/man.txt" 2>/dev/null
[[ ! -s $work/man.err ]] && echo "groff: no warnings" || { cat "$work/man.err" >&2; fail "groff warnings"; }
grep -qF "KolmEditor $version" "$work/man.txt" || fail "the manual page does not name version $version"
"$program" --help >"$work/usage" || fail "the packaged program's --help"
grep -qF 'Usage: kolmeditor --format' "$work/usage" || fail "the packaged program's usage: $(head -n1 "$work/usage")"
for option in $(grep -oE -- '--[a-z][a-z-]*' "$work/usage" | sort -u); do
    grep -qF -- "$option" "$work/man.txt" || fail "the manual page does not mention $option"
done

[[ $failures -eq 0 ]] || { echo "$failures failure(s)" >&2; exit 1; }
echo "OK: $(basename "$deb")"
