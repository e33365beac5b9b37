#!/usr/bin/env bash
# A clone without the test data must still pass: every test binary that reads it runs here with
# GHOSTMAZE_TESTDATA naming a folder that is not there, and must pass, skipping those tests and
# saying why. Usage: without_test_data.sh TEST_BINARY...
set -euo pipefail
missing=$(mktemp -d)/no-test-data
log=$(mktemp)
trap 'rm -rf "$(dirname "$missing")" "$log"' EXIT
for binary in "$@"; do
  if ! GHOSTMAZE_TESTDATA=$missing "$binary" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "FAIL: $(basename "$binary") fails without the test data"
    exit 1
  fi
  if ! grep -q "no test data at $missing" "$log"; then
    echo "FAIL: $(basename "$binary") skipped nothing, or gave no reason, without the test data"
    exit 1
  fi
  echo "$(basename "$binary"): $(grep -c '^\[  SKIPPED \] .*(' "$log") tests skipped without the test data"
done
