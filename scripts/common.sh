# Shared by the commands in this folder and by CI. Source it from bash.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# install_packages GROUP...: installs what is missing of those groups of packages.txt.
install_packages() {
    local wanted=() missing=() group package
    for group in "$@"; do
        mapfile -t -O "${#wanted[@]}" wanted \
            < <(awk -v group="$group" '$1 == group { print $2 }' "$root/scripts/packages.txt")
    done

    if ! command -v apt-get >/dev/null; then
        echo "There is no apt here. Tarnwick needs what Debian calls: ${wanted[*]}"
        return
    fi

    for package in "${wanted[@]}"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] \
            || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}"
    local as_root=()
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure PRESET [CMAKE OPTION...]: sets build_dir, and configures it when it is new or when
# there are options. Afterwards the build reconfigures itself as needed.
configure() {
    local preset=$1
    shift
    build_dir=$root/build
    [[ $preset == release ]] || build_dir+=-$preset
    if (($#)) || [[ ! -f $build_dir/build.ninja ]]; then
        cmake -S "$root" --preset "$preset" "$@"
    fi
}
