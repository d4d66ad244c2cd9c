# Shared by the installation tests, sourced by each:   test-script BUILD_FOLDER VERSION
# Installs the build into a temporary prefix, as `cmake --install` does for a user.
set -euo pipefail

build="$1"
version="$2"
application_id=io.github.orders
installation_work="$(mktemp -d)"
prefix="$installation_work/prefix"

# The whole-program scenario helpers bring a fail() of their own, which also shows the program's
# output.
if ! declare -F fail >/dev/null; then
  fail() {
    echo "FAILED: $*" >&2
    exit 1
  }
fi

install_into_prefix() {
  cmake --install "$build" --prefix "$prefix" >"$installation_work/install-output.txt" 2>&1 ||
    fail "cmake --install failed: $(cat "$installation_work/install-output.txt")"
}

desktop_file() {
  echo "$prefix/share/applications/$application_id.desktop"
}

# The value of `key` in the installed menu entry's main group.
desktop_value() {
  sed -n "/^\[Desktop Entry\]/,/^\[/s/^$1=//p" "$(desktop_file)"
}
