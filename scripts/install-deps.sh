#!/usr/bin/env bash
# The one list of Debian 12 packages Tessary needs, in two parts:
#   install-deps.sh run   what building and running the demo needs
#   install-deps.sh all   that and what the tests and benchmarks need (default)
# Idempotent: does nothing when every package is already installed, and runs
# `apt-get update` only when something is missing.
set -euo pipefail

what=${1:-all}
case "$what" in
  run|all) ;;
  *) echo "install-deps.sh: say 'run' or 'all', not '$what'" >&2; exit 2 ;;
esac

# Building and running the demo (the build generates the content, so its
# libraries belong here too).
run_packages=(
  # toolchain
  build-essential cmake pkg-config git
  # window, input, sound and the GL loader
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libegl-dev libgl-dev
  libegl-mesa0 libgl1-mesa-dri libgles-dev
  # HLSL to SPIR-V to GLSL
  libshaderc-dev glslang-dev spirv-tools libspirv-cross-c-shared-dev
  # pictures
  libstb-dev libjpeg62-turbo-dev libpng-dev
  # start-up dialog
  libgtk-3-dev fonts-dejavu-core
  # content generation: drawing, text, MP3 encode and decode, loudness
  libcairo2-dev libpango1.0-dev libmp3lame-dev libmpg123-dev libebur128-dev
)

# The tests and benchmarks, on top.
test_packages=(
  # test and benchmark libraries
  libgtest-dev libgmock-dev libbenchmark-dev
  # a display for the end-to-end tests and the means to drive it
  xvfb xauth xdotool x11-utils libx11-dev imagemagick
  # video export and its checks
  ffmpeg
  # the sanitizer build and the fuzzers
  clang-14 libclang-rt-14-dev
  # the Debian package test
  dpkg-dev
  # a private sound server for the live-sync test and benchmark
  pulseaudio libpulse-dev
)

packages=("${run_packages[@]}")
if [ "$what" = all ]; then packages+=("${test_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
