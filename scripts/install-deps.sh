#!/usr/bin/env bash
# Installs the Debian packages that are missing, for what is named on the command line:
#   install-deps.sh run      building the program and the sample tool, and running the program
#                            (on a virtual display with a screenshot when there is no display)
#   install-deps.sh server   a throwaway PostgreSQL server on this machine (scripts/run-on-postgres.sh)
#   install-deps.sh test     everything: the above, and what the tests, the checks of the
#                            installation, the sanitizer build and the fuzzing use
# With no name, everything.
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev libxcb1-dev
  libsqlite3-dev libpq-dev
  fonts-noto-cjk
  qt6-translations-l10n
  xvfb xdotool x11-utils imagemagick
)
server_packages=(postgresql)
test_packages=(
  sqlite3
  pgbouncer
  libgtest-dev libgmock-dev libbenchmark-dev
  xauth openbox
  dbus at-spi2-core python3-pyatspi python3-xlib
  orca
  weston qt6-wayland
  desktop-file-utils appstream lintian dpkg-dev man-db groff-base
  clang-format
  clang libclang-rt-14-dev llvm-14 lld
)

packages=()
for part in "${@:-test}"; do
  case "$part" in
    run) packages+=("${run_packages[@]}") ;;
    server) packages+=("${server_packages[@]}") ;;
    test) packages+=("${run_packages[@]}" "${server_packages[@]}" "${test_packages[@]}") ;;
    *)
      echo "usage: $0 [run|server|test]..." >&2
      exit 2
      ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_prefix=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_prefix=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_prefix[@]}" apt-get update -qq
"${sudo_prefix[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
