#!/usr/bin/env bash
# Installs the Debian 12 packages the desktop build needs, and with it those its tests need.
# Installs only what is missing, so a second run does nothing.
#
# Usage: tools/install-deps.sh [--play] [--list]
#   --play   only what building and running the game needs (tools/play.sh)
#   --list   print the packages instead of installing them
set -euo pipefail

# Building and running the game.
PLAY_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libpng-dev libdeflate-dev
  nlohmann-json3-dev libcurl4-openssl-dev
)
# The tests, benchmarks, fuzzing and tools on top, and the game service (server/) with its
# PostgreSQL for the tests and wrk for its benchmarks.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core wamerican-small xvfb xauth
  x11-apps xdotool openbox wmctrl libgl1-mesa-dri
  clang clang-19 clang-format clang-tidy libclang-rt-14-dev fiu-utils libfiu-dev faketime
  dpkg-dev file lintian desktop-file-utils appstream
  libboost-dev libsqlite3-dev libpq-dev libssl-dev postgresql-15 wrk libcpp-httplib-dev
)

PACKAGES=("${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
list=0
for arg in "$@"; do
  case "$arg" in
    --play) PACKAGES=("${PLAY_PACKAGES[@]}") ;;
    --list) list=1 ;;
    -h|--help) sed -n '2,7s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "usage: tools/install-deps.sh [--play] [--list]" >&2; exit 2 ;;
  esac
done
if ((list)); then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "[install-deps] installing: ${missing[*]}" >&2
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
