# What the Windows scripts share: the target, and the folder that holds the
# Windows builds of Qt and GMP, named by the versions it is made of.
# Sourced by bash scripts, after `set -euo pipefail`.
# shellcheck shell=bash

vektoria_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck disable=SC2034  # for the callers
windows_triple=x86_64-w64-mingw32
# shellcheck disable=SC2034  # for the callers
windows_toolchain_file=$vektoria_root/packaging/windows/mingw-toolchain.cmake

# The installed version of a Debian package, without the epoch and without
# a binary-only rebuild's suffix: the version of its source package.
source_version() {
    local version
    version=$(dpkg-query -W -f='${Version}' "$1")
    version=${version#*:}
    echo "${version%+b[0-9]*}"
}

# The folder of the toolchain: under VEKTORIA_WINDOWS_CACHE (or the user's
# cache), named by Qt's, GMP's and the compiler's versions and by a digest
# of the recipe, so that a change of any of them builds a new one.
windows_cache_dir() {
    local parent=${VEKTORIA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vektoria-windows}
    local recipe
    # Comments do not count: only what the recipe does.  (The compilers'
    # settings in the toolchain file are the compilers' own; what the
    # program's build adds there changes nothing in Qt or GMP.)
    recipe=$(cat "$vektoria_root/scripts/windows-toolchain" \
        "$vektoria_root"/packaging/windows/patches/*.patch 2>/dev/null |
        grep -v '^[[:space:]]*#' | sha256sum | cut -c1-10)
    echo "$parent/qt6-base-$(source_version qt6-base-dev)_gmp-$(source_version libgmp-dev)_mingw-$(source_version g++-mingw-w64-x86-64-posix)_$recipe"
}
