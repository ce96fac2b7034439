#!/usr/bin/env bash
# Installs what the build needs (Debian packages, only the missing ones), then configures and
# builds the release tree in build/. Safe to run again: it only does what is not done yet.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libjpeg-dev libpng-dev zlib1g-dev libdeflate-dev libisal-dev libtiff-dev libgif-dev libraw-dev libopenjp2-7-dev
  libwebp-dev libheif-dev libjxl-dev libwmf-dev fonts-urw-base35
  libavformat-dev libavcodec-dev libswscale-dev libexiv2-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-dejavu-core
  qt6-translations-l10n
)

# Newer Debian releases split libheif's decoders into plugin packages; older ones link them in.
for p in libheif-plugin-libde265 libheif-plugin-dav1d libheif-plugin-aomdec libheif-plugin-aomenc libheif-plugin-x265; do
  if apt-cache show "$p" >/dev/null 2>&1; then PACKAGES+=("$p"); fi
done

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

JOBS=$(nproc)
BUILD=${VX_BUILD_DIR:-build}
# CI builds with -Werror, configuring again so that a tree configured before gets it too.
WERROR=()
if [ "${CI:-}" = true ]; then WERROR=(-DVX_WERROR=ON); fi
if [ ! -f "$BUILD/build.ninja" ] || [ ${#WERROR[@]} -gt 0 ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${WERROR[@]}" "$@"
fi
cmake --build "$BUILD" -j "$JOBS"
