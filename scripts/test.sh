#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds and runs every test. GL and
# window tests need a display, so the runs happen under Xvfb.
#
# Stages: the Release suite; the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer; the reload/audio stress tests under
# ThreadSanitizer. TAVRIX_SANITIZERS=0 runs the first stage only.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

JOBS=$(nproc)
XVFB=(xvfb-run -a -s "-screen 0 1280x800x24")
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

# The end-to-end tests drive the tool's window with the keyboard: they run on
# their own, so that no other test's window takes the keyboard focus.
run_tests() {
  "${XVFB[@]}" ctest --test-dir "$1" --output-on-failure -j"$JOBS" --timeout "$2" -E '^e2e_'
  "${XVFB[@]}" ctest --test-dir "$1" --output-on-failure --timeout "$2" -R '^e2e_'
}

echo "== Release build and tests"
scripts/build.sh
run_tests build 900

if [ "${TAVRIX_SANITIZERS:-1}" != 0 ]; then
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
  BUILD_DIR=build-asan BUILD_TYPE=RelWithDebInfo scripts/build.sh -DTAVRIX_SANITIZE=ON -DTAVRIX_BENCH=OFF
  run_tests build-asan 1200

  echo "== ThreadSanitizer: reloads and play/stop racing the audio thread"
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIX_TSAN=ON -DTAVRIX_BENCH=OFF
  cmake --build build-tsan -j"$JOBS" --target reload_stress_test game_tests hostio_audio_test
  build-tsan/reload_stress_test
  build-tsan/game_tests --gtest_filter='SoundMixerTest.PlayAndStopRaceWithMix'
  SDL_AUDIODRIVER=disk build-tsan/hostio_audio_test --gtest_filter='DiskAudioDevice.*'
fi
