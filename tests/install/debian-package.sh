#!/usr/bin/env bash
# cpack makes a Debian package of the installation: installed under /usr, its dependencies
# computed from the libraries the programs link, and lintian finds no error in it (its warnings
# are printed for the log).
source "$(dirname "${BASH_SOURCE[0]}")/installation.sh"
trap 'rm -rf "$installation_work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$installation_work/package" \
  >"$installation_work/cpack-output.txt" 2>&1 ||
  fail "cpack failed: $(cat "$installation_work/cpack-output.txt")"
package="$(ls "$installation_work"/package/*.deb)"
echo "== $(basename "$package")"
dpkg-deb --field "$package" Package Version Section Maintainer Depends Recommends

[ "$(dpkg-deb --field "$package" Version)" = "$version" ] || fail "the package's version is not $version"
depends="$(dpkg-deb --field "$package" Depends)"
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libsqlite3-0 libpq5; do
  case "$depends" in
    *"$library "* | *"$library," | *"$library") ;;
    *) fail "the package does not depend on $library: $depends" ;;
  esac
done

case "$depends" in
  *"fonts-noto-cjk | fonts-arphic-uming"*) ;;
  *) fail "the package does not depend on a font for Traditional Chinese: $depends" ;;
esac
recommends="$(dpkg-deb --field "$package" Recommends)"
case "$recommends" in
  *qt6-wayland*) ;;
  *) fail "the package does not recommend the toolkit's Wayland platform: $recommends" ;;
esac

contents="$(dpkg-deb --contents "$package" | awk '{print $6}')"
for path in ./usr/bin/orders ./usr/libexec/orders/orders ./usr/libexec/orders/make-sample-database \
  ./usr/share/applications/io.github.orders.desktop ./usr/share/man/man1/orders.1.gz \
  ./usr/share/doc/orders/copyright; do
  grep -qx -- "$path" <<<"$contents" || fail "the package holds no $path"
done

echo "== lintian"
lintian --fail-on error --display-info --tag-display-limit 0 "$package" ||
  fail "lintian found errors"
# Built with Debian's hardening: lintian finds none of it missing in the programs.
hardening_tags=hardening-no-relro,hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-pie
missing_hardening="$(lintian --display-info --tags "$hardening_tags" "$package")"
[ -z "$missing_hardening" ] || fail "the programs miss hardening: $missing_hardening"
echo "passed"
