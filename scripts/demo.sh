#!/usr/bin/env bash
# The main job: builds Ivra and renders a demo signal, made here, through the built plug-in.
# Leaves build/Ivra.clap, the demo signal, the rendered result and the plug-in's saved state
# (VEL_BUILD names another build folder).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VEL_BUILD:-build}

scripts/setup.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$(nproc)" --target Ivra vel-host
build=$(cd "$build" && pwd)

out=$build/demo
mkdir -p "$out"
"$build/vel-host" demo "$out/demo.wav"
"$build/vel-host" render "$build/Ivra.clap" "$out/demo.wav" "$out/demo-ivra.wav" \
  --set "Width=150 %" --set "Mono=Bass" --set "Mono Below=120 Hz" --set "DC Filter=On" --set "Gain=-3 dB" \
  --save-state "$out/demo-ivra.state"

echo
echo "plug-in:        $build/Ivra.clap"
echo "demo signal:    $out/demo.wav"
echo "through Ivra:   $out/demo-ivra.wav"
echo "its state:      $out/demo-ivra.state (reuse with --load-state)"
echo "more:           $build/vel-host --help"
