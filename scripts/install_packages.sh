# shellcheck shell=bash
# Sourced by scripts/setup and scripts/windows, so that each stands alone on a new machine with
# one way of installing:
#   install_packages WHO PACKAGE...
# installs those of the Debian packages that are not installed yet (through sudo unless root),
# saying which as WHO.
install_packages() {
    local who=$1 package
    shift
    local missing=()
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
            missing+=("$package")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    echo "$who: installing ${missing[*]}"
    # Through env: sudo does not pass the caller's environment on.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}
