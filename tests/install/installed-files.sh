#!/usr/bin/env bash
# `cmake --install` into a temporary prefix lays out exactly the program, the sample tool, the
# launcher, the menu entry, the icons, the metainfo, the manual page and the copyright, and the
# desktop's validators find nothing to say about them.
source "$(dirname "${BASH_SOURCE[0]}")/installation.sh"
trap 'rm -rf "$installation_work"' EXIT

install_into_prefix
cd "$prefix"

expected_files="bin/orders
libexec/orders/make-sample-database
libexec/orders/orders
share/applications/$application_id.desktop
share/doc/orders/changelog.gz
share/doc/orders/copyright"
for size in 128 16 24 256 32 48 64; do
  expected_files+=$'\n'"share/icons/hicolor/${size}x${size}/apps/$application_id.png"
done
expected_files+="
share/icons/hicolor/scalable/apps/$application_id.svg
share/man/man1/orders.1.gz
share/metainfo/$application_id.metainfo.xml"
# Nothing else: no test, benchmark or fuzz target.
installed_files="$(find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
[ "$installed_files" = "$(echo "$expected_files" | LC_ALL=C sort)" ] ||
  fail "installed files differ from the expected ones:
$(diff <(echo "$expected_files" | LC_ALL=C sort) <(echo "$installed_files"))"
for program in bin/orders libexec/orders/orders libexec/orders/make-sample-database; do
  [ -x "$program" ] || fail "$program is not executable"
done

echo "== desktop-file-validate"
output="$(desktop-file-validate "$(desktop_file)" 2>&1)" || fail "desktop-file-validate: $output"
[ -z "$output" ] || fail "desktop-file-validate: $output"
[ "$(desktop_value Exec)" = "orders" ] || fail "the menu entry runs '$(desktop_value Exec)'"
[ "$(desktop_value Icon)" = "$application_id" ] || fail "the menu entry's icon is '$(desktop_value Icon)'"

echo "== appstreamcli validate"
appstreamcli validate --no-net --pedantic "share/metainfo/$application_id.metainfo.xml" ||
  fail "the metainfo is not valid"
# The metainfo, the menu entry and the icon together, as a software centre reads them.
appstreamcli validate-tree --no-net --pedantic "$prefix" || fail "the installed tree is not valid"
grep -q "<release version=\"$version\"" "share/metainfo/$application_id.metainfo.xml" ||
  fail "the metainfo's release is not $version"

echo "== the icons"
for png in share/icons/hicolor/*x*/apps/*.png; do
  folder_size="$(basename "$(dirname "$(dirname "$png")")")"
  [ "$(identify -format '%wx%h' "$png")" = "$folder_size" ] ||
    fail "$png is $(identify -format '%wx%h' "$png"), not $folder_size"
done

echo "== the manual page"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l share/man/man1/orders.1.gz \
  >"$installation_work/manual.txt" 2>"$installation_work/manual-warnings.txt" ||
  fail "man could not show the manual page: $(cat "$installation_work/manual-warnings.txt")"
[ ! -s "$installation_work/manual-warnings.txt" ] ||
  fail "the manual page has faults: $(cat "$installation_work/manual-warnings.txt")"
manual="$(tr -s ' \n' ' ' <"$installation_work/manual.txt")"
for text in "ORDERS(1)" "Northwind.mdb" "~/.local/share/orders" "XDG_DATA_HOME" "PGSERVICEFILE" \
  "PGPASSFILE" "EXIT STATUS" "orders $version"; do
  case "$manual" in
    *"$text"*) ;;
    *) fail "the manual page does not say '$text'" ;;
  esac
done
[ "$(gzip -dc share/man/man1/orders.1.gz | head -c 2)" = ".T" ] || fail "the manual page is not plain roff"

echo "== the launcher, when it has no data folder to start in"
mkdir -p "$installation_work/home/.local/share"
echo "not a folder" >"$installation_work/home/.local/share/orders"
# Data folders someone else could have planted or could write to, each with a database in it.
planted="$installation_work/planted"
mkdir -p "$planted/link/elsewhere" "$planted/open/orders" "$planted/others"
touch "$planted/link/elsewhere/Northwind.mdb" "$planted/open/orders/Northwind.mdb"
ln -s elsewhere "$planted/link/orders"
chmod 777 "$planted/open/orders"
# Each case: its name, the message expected, and the launcher's environment.
launcher_cases=(
  "a file in the data folder's place|could not make the data folder $installation_work/home/.local/share/orders|HOME=$installation_work/home XDG_DATA_HOME="
  "no home folder and no XDG_DATA_HOME|neither XDG_DATA_HOME nor HOME is set|-u HOME -u XDG_DATA_HOME"
  "a symbolic link in the data folder's place|the data folder $planted/link/orders is a symbolic link|XDG_DATA_HOME=$planted/link"
  "a data folder others can write to|others can write to the data folder $planted/open/orders|XDG_DATA_HOME=$planted/open"
)
# Only root can give a folder to another user; the test command runs as root.
if [ "$(id -u)" = 0 ]; then
  mkdir -p "$planted/others/orders"
  chmod 755 "$planted/others/orders"
  chown nobody "$planted/others/orders"
  launcher_cases+=("a data folder of another user|the data folder $planted/others/orders belongs to another user|XDG_DATA_HOME=$planted/others")
else
  echo "the data folder of another user: not tried, as only root can make one" >&2
fi
for launcher_case in "${launcher_cases[@]}"; do
  IFS='|' read -r name message environment <<<"$launcher_case"
  code=0
  # shellcheck disable=SC2086  # the environment settings are words
  env $environment bin/orders >"$installation_work/launcher.txt" 2>&1 || code=$?
  [ "$code" = 1 ] ||
    fail "$name: the launcher ended with $code, expected 1: $(cat "$installation_work/launcher.txt")"
  grep -qF "orders: $message" "$installation_work/launcher.txt" ||
    fail "$name: the launcher said: $(cat "$installation_work/launcher.txt")"
done
echo "passed"
