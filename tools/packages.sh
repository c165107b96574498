# The Debian packages that Quorix needs, and the routine that installs the missing ones. Sourced by the scripts.

run_packages=(
  ccache cmake g++ ninja-build python3
  libfreetype-dev nettle-dev fonts-dejavu-core fonts-liberation2
  novnc websockify xterm
)

check_packages=(
  "${run_packages[@]}"
  clang-14 clang-format-14 libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev python3-pytest python3-xlib python3-numpy
  chromium chromium-driver chromium-sandbox
  libstb-dev libtiff-tools libturbojpeg0-dev
  x11-apps x11-utils twm xclip tk libcairo2
)

install_packages() {
  local package missing=() as_root=()
  for package; do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  if ((EUID != 0)) && ! command -v sudo >/dev/null; then
    printf '%s\n' "Quorix needs packages that are not installed: ${missing[*]}" \
      "Install them as root, then start this again:" \
      "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]}"
  ((EUID == 0)) || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
