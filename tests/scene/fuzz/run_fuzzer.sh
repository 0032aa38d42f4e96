#!/bin/sh
# Runs one scene fuzzer for a bounded time from a fresh seed corpus.
#   run_fuzzer.sh FUZZER SEEDTOOL KIND WORKDIR SECONDS
set -eu
fuzzer=$1 seeds=$2 kind=$3 work=$4 seconds=$5
rm -rf "$work"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
"$seeds" "$kind" "$work/seeds"
exec "$fuzzer" -max_total_time="$seconds" -max_len=65536 -malloc_limit_mb=256 -rss_limit_mb=2048 \
  -timeout=10 -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds"
