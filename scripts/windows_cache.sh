# shellcheck shell=bash disable=SC2034 # the variables are for the scripts that source this
# Sourced by scripts/windows_deps and scripts/windows_audio_deps: the cache of Windows libraries
# outside the checkout ($VUFELOR_WINDOWS_CACHE, default /var/cache/vufelor-windows), Debian's
# source packages through a private sources list, and the keys that name a finished build.
# Sets: here cache toolchain jobs apt_private compiler_version.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${VUFELOR_WINDOWS_CACHE:-/var/cache/vufelor-windows}"
toolchain="$here/packaging/windows/mingw-w64.cmake"
jobs="${VUFELOR_JOBS:-$(nproc)}"
mkdir -p "$cache"

# Debian's source packages through a private sources list: the machine's own apt
# configuration is left as it is.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
cat >"$apt_dir/sources.list" <<'LIST'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
LIST
apt_private=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)

source_version() { # newest source version of package $1 in the private lists
    apt-cache "${apt_private[@]}" showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

first_existing() { # prints the first of its arguments that exists: a glob's first match
    local path
    for path in "$@"; do
        if [ -e "$path" ]; then
            echo "$path"
            return
        fi
    done
}

fetch_orig() { # downloads the upstream tarball of source package $1 into $cache/src, prints its path
    local pkg="$1" dir="$cache/src"
    mkdir -p "$dir"
    local version upstream
    version="$(source_version "$pkg")"
    upstream="${version#*:}"
    upstream="${upstream%-*}"
    local tarball
    tarball="$(first_existing "$dir/${pkg}_${upstream}.orig.tar."*)"
    if [ -z "$tarball" ]; then
        # The Debian part is not needed (and the archive here lacks some): only the .orig.
        (cd "$dir" && apt-get "${apt_private[@]}" source --download-only "$pkg") >/dev/null 2>&1 || true
        tarball="$(first_existing "$dir/${pkg}_${upstream}.orig.tar."*)"
    fi
    if [ -z "$tarball" ]; then
        echo "windows: could not fetch the source of $pkg $version" >&2
        exit 1
    fi
    echo "$tarball"
}

# The key of a build: a hash of everything that shapes it, one argument a line (the tarball's
# name, the configure line, the compiler's version, the toolchain file).
cache_key() {
    printf '%s\n' "$@" | sha256sum | cut -c1-16
}

# True when the folder holds a finished build of that key.
cache_done() { # folder key
    [ "$(cat "$1/.vufelor-key" 2>/dev/null || true)" = "$2" ]
}

if [ ! -s "$apt_dir/lists/lock" ] && ! ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1; then
    apt-get "${apt_private[@]}" update -qq
fi

compiler_version="$(x86_64-w64-mingw32-g++-posix -dumpfullversion)"
