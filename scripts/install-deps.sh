#!/usr/bin/env bash
# Installs, with apt-get, whatever Debian 12 packages Tintaro needs that this machine lacks.
# With "bench", also what bench/catalog_vs_nginx.sh measures against, which the build and the tests
# do not need.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkgconf
  # the fuzz build: clang with libFuzzer and the sanitizer runtimes (-fsanitize=fuzzer)
  clang libclang-rt-14-dev
  # Qt 6 and the libraries the code links
  qt6-base-dev qt6-httpserver-dev qt6-websockets-dev qt6-qpa-plugins libsqlite3-dev zlib1g-dev libbenchmark-dev
  # own pictures: SVG drawings, WebP pictures, and OpenCV's image processing for making line art
  qt6-svg-dev qt6-image-formats-plugins libopencv-imgproc-dev
  # replays saved as videos: FFmpeg's libraries (H.264 through libx264, VP9 through libvpx)
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev
  # the content server: HTTP on Boost.Beast and Asio, TLS with OpenSSL
  libboost1.74-dev libssl-dev
  # its catalogue store in PostgreSQL through libpq; the tests start server clusters of their own
  libpq-dev postgresql
  # the icon font bundled into the library, a font for the texts, certificates for the local catalogue
  fonts-materialdesignicons-webfont fonts-dejavu-core openssl ca-certificates
  # scripts/check-run-app.sh: a virtual X server, finding the window, taking its screenshot
  xvfb xdotool imagemagick
  # the installed tree and the Debian packages: icon sizes, validators, manual page, shlibdeps
  librsvg2-bin desktop-file-utils appstream groff-base dpkg-dev file
  # the server's unit: systemd-analyze reads its sandbox offline (nothing is started)
  systemd
  # printing tests: rasterising the PDF a print wrote
  poppler-utils
)
if [[ "${1:-}" == bench ]]; then
  # bench/catalog_vs_nginx.sh: the reference server, the load tool, fetching the answers served
  packages+=(nginx-light wrk curl)
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
