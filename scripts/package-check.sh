#!/usr/bin/env bash
# Builds the Debian package and checks it as a user's machine sees it.
#
#   bash scripts/package-check.sh [BUILD_DIR]
#
# BUILD_DIR is a configured build tree to package (default build/package,
# configured here for a release build without tests and benchmarks). The
# package lands in BUILD_DIR/deb/.
#
# As root, where a private mount namespace and an overlay work, the package is
# installed with dpkg into a throw-away copy of this machine's root (an
# overlay over /, gone when the check ends), checked there, removed and
# purged. Elsewhere it is unpacked into a folder and checked file by file.
# Either way: both programs start, the desktop entries and the software
# centre's entry validate, the udev rules are what the installed velkorctl
# prints and name exactly the devices of devices.ini, the man pages render
# without warnings, the files belong to root and none is world-writable, and
# the maintainer scripts leave the users' folders alone.
# VELKOR_PACKAGE_CHECK_UNPACKED=1 takes the unpacked way even as root.
# Exit status 77 (skipped) when a tool the check needs is missing.
set -euo pipefail

fail() {
  echo "package-check: FAIL: $*" >&2
  exit 1
}
say() { echo "package-check: $*"; }

# The checks of an installed (or unpacked) package under the root folder $1
# ("" for the real root); $2 is the devices.ini the package was built from.
check_installed() {
  local root=$1 devices=$2
  local bin=$root/usr/bin share=$root/usr/share

  for program in velkor velkorctl; do
    local version
    version=$("$bin/$program" --version) || fail "$program --version failed"
    [[ $version == "$program "[0-9]* ]] || fail "$program --version printed \"$version\""
    say "runs: $version"
  done

  desktop-file-validate "$share/applications/velkor.desktop" \
    "$root/etc/xdg/autostart/velkor.desktop" || fail "desktop-file-validate"
  grep -qx 'Exec=velkor Hide' "$root/etc/xdg/autostart/velkor.desktop" ||
    fail "the autostart entry does not start velkor hidden"
  grep -qx 'Icon=velkor' "$share/applications/velkor.desktop" || fail "menu entry without Icon=velkor"
  [ -f "$share/icons/hicolor/scalable/apps/velkor.svg" ] || fail "no scalable icon"
  local sizes
  sizes=$(find "$share/icons/hicolor" -path '*/apps/velkor.png' | wc -l)
  [ "$sizes" -ge 4 ] || fail "only $sizes PNG sizes of the icon"
  local metainfo=$share/metainfo/com.velkor.velkor.metainfo.xml
  [ -f "$metainfo" ] || fail "no metainfo file"
  appstreamcli validate --no-net "$metainfo" >/dev/null ||
    { appstreamcli validate --no-net "$metainfo"; fail "appstreamcli validate"; }
  say "desktop entries, icons and metainfo validate"

  # The rules are what the installed tool prints, and they name exactly the
  # ids of devices.ini: every model, second identity and loader, nothing else.
  local rules=$root/usr/lib/udev/rules.d/70-velkor.rules
  [ -f "$rules" ] || fail "no udev rules at /usr/lib/udev/rules.d/70-velkor.rules"
  env -u VELKOR_DEVICES_FILE "$bin/velkorctl" udev-rules | cmp -s - "$rules" ||
    fail "the installed rules differ from what velkorctl udev-rules prints"
  local bad
  bad=$(grep -v -e '^#' -e '^$' "$rules" | grep -v -E \
    '^SUBSYSTEM=="(hidraw|usb)", ATTRS?\{idVendor\}=="[0-9a-f]{4}", ATTRS?\{idProduct\}=="[0-9a-f]{4}", TAG\+="uaccess"$' || true)
  [ -z "$bad" ] || fail "rule lines of an unexpected form: $bad"
  local expected actual
  expected=$(device_ids "$devices")
  actual=$(grep -o -E 'idVendor\}=="[0-9a-f]{4}", ATTRS?\{idProduct\}=="[0-9a-f]{4}"' "$rules" |
    sed -E 's/.*"([0-9a-f]{4})".*"([0-9a-f]{4})"/\1:\2/' | sort -u)
  [ "$expected" = "$actual" ] ||
    fail "rules and devices.ini name different devices:$(diff <(echo "$expected") <(echo "$actual") || true)"
  for pair in $expected; do
    [ "$(grep -c -E "idVendor\}==\"${pair%:*}\", ATTRS?\{idProduct\}==\"${pair#*:}\"" "$rules")" -eq 2 ] ||
      fail "$pair has not one hidraw and one usb rule"
  done
  say "udev rules: $(wc -w <<<"$expected") id pairs of devices.ini, hidraw and usb, uaccess"

  for page in velkor velkorctl; do
    local file=$share/man/man1/$page.1.gz warnings
    [ -f "$file" ] || fail "no man page $page.1.gz"
    warnings=$(gzip -dc "$file" | groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$page.1: $warnings"
    MANWIDTH=80 man -P cat -l "$file" 2>/dev/null | grep -q "^NAME" || fail "man -l $page.1 shows nothing"
  done
  say "man pages render without warnings"

  # The completion offers every command the tool's help lists.
  local completion=$share/bash-completion/completions/velkorctl word
  bash -n "$completion" || fail "the bash completion does not parse"
  for word in $("$bin/velkorctl" --help | sed -n '/^Commands:/,/^$/p' |
    grep -o -E '^  [a-z-]+( [a-z]+)?' | tr ' ' '\n' | sort -u); do
    grep -q -w -- "$word" "$completion" || fail "the completion does not offer \"$word\""
  done
  local framework=$share/bash-completion/bash_completion
  [ -f "$framework" ] || framework=/usr/share/bash-completion/bash_completion
  if [ -f "$framework" ]; then
    local offered
    offered=$(PATH=$bin:$PATH bash -c '
      source "$1"; source "$2"
      COMP_WORDS=(velkorctl profile ex); COMP_CWORD=2; COMP_LINE="velkorctl profile ex"
      COMP_POINT=${#COMP_LINE}; _velkorctl; echo "${COMPREPLY[*]}"
      COMP_WORDS=(velkorctl apply Q42); COMP_CWORD=2; COMP_LINE="velkorctl apply Q42"
      COMP_POINT=${#COMP_LINE}; _velkorctl; echo "${COMPREPLY[*]}"' _ "$framework" "$completion")
    [ "$offered" = $'export\nQ420 Q422 Q421' ] || fail "completion offered \"$offered\""
  fi
  say "bash completion offers every command"
}

# The vendor:product pairs of devices.ini, one a line, lower-case hex.
device_ids() {
  awk -F= '
    function hex(v) { v = tolower(v); gsub(/[ \t\r]/, "", v)
      if (v ~ /^0x/) { n = 0; for (i = 3; i <= length(v); i++)
        n = n * 16 + index("0123456789abcdef", substr(v, i, 1)) - 1; return n }
      return v + 0 }
    /^[ \t]*;/ || !/[^ \t\r]/ { next }
    /^\[/ { section = tolower($0); gsub(/[][ \t\r]/, "", section); next }
    { key = tolower($1); gsub(/[ \t]/, "", key); value = hex($2)
      if (section == "vendor" && key == "vendorid") vendor = value
      else if (section ~ /^loader/) { if (key == "vendorid") lv[section] = value
                                       if (key == "productid") lp[section] = value }
      else if (key == "productid") product[section] = value
      else if (key == "vendorid") own[section] = value
      else if (key == "altvendorid") av[section] = value
      else if (key == "altproductid") ap[section] = value }
    END {
      for (s in product) printf "%04x:%04x\n", (s in own) ? own[s] : vendor, product[s]
      for (s in av) printf "%04x:%04x\n", av[s], ap[s]
      for (s in lv) printf "%04x:%04x\n", lv[s], lp[s]
    }' "$1" | sort -u
}

# Install, check, remove and purge inside the throw-away root (run there by
# chroot). The users' configuration folders must come through untouched.
check_in_root() {
  local deb=$1 devices=$2
  local paths before=()
  mapfile -t paths < <(dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | sed 's|/$||' | grep -v '^$')
  for p in "${paths[@]}"; do [ -e "$p" ] && before+=("$p"); done

  mkdir -p /root/.config/velkor/config
  echo "[Main]" >/root/.config/velkor/config/config_main.ini
  local kept
  kept=$(find /root/.config/velkor -printf '%p %s %T@\n' | sort)

  dpkg -i "$deb" >/dev/null || fail "dpkg -i"
  say "installed with dpkg into a throw-away root"
  check_installed "" "$devices"

  # Every installed path: root's, and nothing writable by others.
  while read -r p; do
    [ -e "$p" ] || continue
    local owner mode
    owner=$(stat -c %U:%G "$p")
    mode=$(stat -c %a "$p")
    [ "$owner" = root:root ] || fail "$p belongs to $owner"
    ((8#$mode & 8#002)) && fail "$p is world-writable ($mode)"
    if [ -f "$p" ]; then
      case $p in
        /usr/bin/*) [ "$mode" = 755 ] || fail "$p has mode $mode" ;;
        *) [ "$mode" = 644 ] || fail "$p has mode $mode" ;;
      esac
    fi
  done < <(dpkg -L velkor)
  say "every installed file is root's, programs 755, data 644, nothing world-writable"

  dpkg -r velkor >/dev/null || fail "dpkg -r"
  for p in "${paths[@]}"; do
    [ "$p" = /etc/xdg/autostart/velkor.desktop ] && continue
    if printf '%s\n' "${before[@]}" | grep -qx -- "$p"; then
      [ -e "$p" ] || fail "removing the package took $p, which was there before"
    else
      [ -e "$p" ] && fail "$p is still there after dpkg -r"
    fi
  done
  [ -e /etc/xdg/autostart/velkor.desktop ] || fail "dpkg -r took the conffile"
  dpkg -P velkor >/dev/null || fail "dpkg -P"
  [ -e /etc/xdg/autostart/velkor.desktop ] && fail "the autostart entry outlived the purge"
  dpkg -s velkor >/dev/null 2>&1 && fail "dpkg still knows velkor after the purge"
  [ "$(find /root/.config/velkor -printf '%p %s %T@\n' | sort)" = "$kept" ] ||
    fail "removing the package changed the user's configuration folder"
  say "remove and purge take every file they installed and leave ~/.config/velkor alone"
}

# What can be seen without installing: the control fields, the maintainer
# scripts and the file list with owners and modes.
check_package_file() {
  local deb=$1 control
  control=$(dpkg-deb -f "$deb")
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libqt6widgets6 libhidapi-hidraw0 libudev1 libjpeg62-turbo libc6; do
    [[ $depends == *"$lib "* || $depends == *"$lib," || $depends == *"$lib" ]] ||
      fail "Depends lacks $lib: $depends"
  done
  say "Depends (computed): $depends"

  local scripts
  scripts=$(mktemp -d)
  dpkg-deb -e "$deb" "$scripts"
  for script in postinst postrm; do
    [ -x "$scripts/$script" ] || fail "no executable $script"
    sh -n "$scripts/$script" || fail "$script does not parse"
    grep -q 'udevadm control --reload-rules' "$scripts/$script" || fail "$script does not reload udev"
  done
  if grep -n -E 'HOME|\.config|XDG_|/home|/root' "$scripts"/post* "$scripts"/pre* 2>/dev/null; then
    fail "a maintainer script touches the users' folders"
  fi
  [ "$(cat "$scripts/conffiles")" = /etc/xdg/autostart/velkor.desktop ] ||
    fail "conffiles: $(cat "$scripts/conffiles")"
  # Without a running udev (as in a container) the scripts still succeed.
  PATH=/nonexistent "$scripts/postinst" configure >/dev/null 2>&1 || fail "postinst fails without udev"
  PATH=/nonexistent "$scripts/postrm" purge >/dev/null 2>&1 || fail "postrm fails without udev"
  rm -rf "$scripts"

  local bad
  bad=$(dpkg-deb -c "$deb" | awk '
    $2 != "root/root" { print "owner " $2 ": " $6 }
    substr($1, 9, 1) == "w" { print "world-writable: " $6 }
    { path = $6
      if (path !~ /^\.\/(usr\/bin\/|usr\/lib\/udev\/rules\.d\/|usr\/share\/(velkor|applications|metainfo|icons\/hicolor|man\/man1|bash-completion\/completions)\/|etc\/xdg\/autostart\/)/ &&
          path !~ /^\.\/(usr\/|usr\/lib\/|usr\/lib\/udev\/|usr\/share\/|usr\/share\/icons\/|usr\/share\/man\/|usr\/share\/bash-completion\/|etc\/|etc\/xdg\/)?$/)
        print "unexpected place: " path }')
  [ -z "$bad" ] || fail "$bad"
  say "$(dpkg-deb -c "$deb" | wc -l) entries, all root's, none world-writable, all in their places"
}

# Mount the throw-away root and run the install checks in it (called inside
# a private mount namespace).
run_in_overlay() {
  local work=$1 deb=$2 devices=$3
  mount -t overlay overlay -o "lowerdir=/,upperdir=$work/upper,workdir=$work/work" "$work/root"
  mount -t proc proc "$work/root/proc"
  mount --rbind /dev "$work/root/dev"
  mkdir -p "$work/root/tmp/velkor-package-check"
  cp "$0" "$deb" "$devices" "$work/root/tmp/velkor-package-check/"
  chroot "$work/root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    bash /tmp/velkor-package-check/"$(basename "$0")" --in-root \
    /tmp/velkor-package-check/"$(basename "$deb")" /tmp/velkor-package-check/"$(basename "$devices")"
}

case ${1:-} in
  --in-root)
    check_in_root "$2" "$3"
    exit 0
    ;;
  --in-overlay)
    run_in_overlay "$2" "$3" "$4"
    exit 0
    ;;
esac

cd "$(dirname "$0")/.."
source_dir=$PWD
for tool in cmake cpack dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli groff man; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "package-check: skipped: $tool is missing (bash scripts/install-deps.sh)" >&2
    exit 77
  fi
done

build=${1:-build/package}
if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=()
  command -v ccache >/dev/null 2>&1 &&
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DVELKOR_TESTS=OFF -DVELKOR_BENCH=OFF "${launcher[@]}" >/dev/null
fi
build=$(cd "$build" && pwd)
grep -q '^VELKOR_GUI:BOOL=ON' "$build/CMakeCache.txt" ||
  fail "$build is configured without the tray program (VELKOR_GUI=OFF)"
say "building the programs, the skin set and the udev rules in $build"
cmake --build "$build" -j 2 --target velkor velkorctl skins udev_rules man_pages >"$build/package-build.log" 2>&1 ||
  { tail -n 40 "$build/package-build.log"; fail "the build failed (log: $build/package-build.log)"; }
rm -rf "$build/deb"
(cd "$build" && cpack -G DEB -B "$build/deb" >"$build/package-cpack.log" 2>&1) ||
  { cat "$build/package-cpack.log"; fail "cpack"; }
debs=("$build"/deb/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no package"
deb=${debs[0]}
say "built $deb"

check_package_file "$deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{upper,work,root}
if [ "${VELKOR_PACKAGE_CHECK_UNPACKED:-0}" != 1 ] && [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null &&
  unshare -m --propagation private bash -c \
    "mount -t overlay overlay -o lowerdir=/,upperdir=$work/upper,workdir=$work/work $work/root" \
    2>/dev/null; then
  rm -rf "$work"/{upper,work} && mkdir -p "$work"/{upper,work}
  unshare -m --propagation private bash "$source_dir/scripts/package-check.sh" --in-overlay \
    "$work" "$deb" "$source_dir/data/devices.ini"
else
  say "no throw-away root here (needs root and overlay mounts): checking the unpacked files"
  dpkg-deb -x "$deb" "$work/root"
  check_installed "$work/root" "$source_dir/data/devices.ini"
fi
say "all checks passed"
