#!/usr/bin/env bash
# Installs what is missing, builds KolmEditor in release mode and starts it with the given files.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/tools/install-deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target kolmeditor kolm_dictionaries
exec "$top/build/src/app/kolmeditor" "$@"
