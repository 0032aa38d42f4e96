#!/usr/bin/env bash
# Runs one libFuzzer target for a while with its corpus:
#   scripts/fuzz.sh TARGET MINUTES [JOBS [LIBFUZZER-OPTION...]]
# TARGET: shader_limits, shader_compile, soundtrack, dds, picture, c4e, c4o.
# The committed seeds are read only; new corpus entries go to
# build/fuzz/TARGET/corpus and crashes to build/fuzz/TARGET/crashes, both kept
# from run to run, never in the source tree. Build the release flavour first
# (scripts/build.sh release): the targets are built with it.
# TESSARY_FUZZ_DIR keeps the corpora and crashes elsewhere (instead of
# build/fuzz); TESSARY_FUZZ_BUILD takes the targets from another build tree.
# Options after JOBS go to libFuzzer last, so they win (-timeout=120 where a
# low-priority run on a busy machine waits long for the CPU).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
target=$1 minutes=$2 jobs=${3:-1}
shift $(($# < 3 ? $# : 3))
case "$minutes" in
  ''|*[!0-9]*|0) echo "fuzz.sh: MINUTES must be a whole number of at least 1" >&2; exit 2 ;;
esac
bin=${TESSARY_FUZZ_BUILD:-build/release}
work=${TESSARY_FUZZ_DIR:-build/fuzz}/$target
mkdir -p "$work/corpus" "$work/crashes" "$work/seeds"
# Per target: the fuzzer, its seeds, and its limits.
case "$target" in
  shader_limits)
    fuzzer=$bin/tests/hardening/fuzz/shader_limits_fuzz
    seeds=(tests/hardening/fuzz/shader-corpus)
    options=(-max_len=65536 -rss_limit_mb=1024 -malloc_limit_mb=300 -timeout=5) ;;
  shader_compile)
    fuzzer=$bin/tests/hardening/fuzz/shader_compile_fuzz
    # The program's own shaders seed it too.
    cp -f data/*.hlsl "$work/seeds/" 2>/dev/null || true
    seeds=(tests/hardening/fuzz/shader-corpus "$work/seeds")
    options=(-max_len=16384 -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=30) ;;
  soundtrack)
    fuzzer=$bin/tests/hardening/fuzz/soundtrack_fuzz
    seeds=(tests/hardening/fuzz/soundtrack-corpus)
    options=(-max_len=16384 -rss_limit_mb=1024 -malloc_limit_mb=512 -timeout=10) ;;
  dds)
    fuzzer=$bin/tests/d3dx/fuzz/d3dx_dds_fuzz
    seeds=(tests/d3dx/fuzz/corpus)
    options=(-max_len=4096 -rss_limit_mb=1024 -malloc_limit_mb=300) ;;
  picture)
    fuzzer=$bin/tests/d3dx/fuzz/d3dx_picture_fuzz
    seeds=(tests/d3dx/fuzz/picture-corpus)
    options=(-max_len=4096 -rss_limit_mb=1024 -malloc_limit_mb=300) ;;
  c4e|c4o)
    fuzzer=$bin/tests/scene/${target}_fuzzer
    "$bin/tests/scene/scene_fuzz_seeds" "$target" "$work/seeds"
    seeds=("$work/seeds")
    options=(-max_len=65536 -malloc_limit_mb=256 -rss_limit_mb=2048 -timeout=10) ;;
  *) echo "fuzz.sh: unknown target '$target'" >&2; exit 2 ;;
esac
[ -x "$fuzzer" ] || { echo "fuzz.sh: $fuzzer is not built (scripts/build.sh release)" >&2; exit 2; }
# Absolute paths: some targets work in a scratch folder of their own.
abs() { for p in "$@"; do realpath "$p"; done; }
mapfile -t seed_dirs < <(abs "${seeds[@]}")
parallel=()
[ "$jobs" -gt 1 ] && parallel=(-fork="$jobs" -ignore_crashes=1)
exec "$fuzzer" -max_total_time=$((minutes * 60)) -print_final_stats=1 "${options[@]}" "${parallel[@]}" \
  -artifact_prefix="$(realpath "$work/crashes")/" "$@" "$(realpath "$work/corpus")" "${seed_dirs[@]}"
