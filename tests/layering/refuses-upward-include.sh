#!/usr/bin/env bash
# The layering check must refuse an include that points up the table, and Qt below the backend.
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/low" "$tree/src/high" "$tree/src/platform/qt/shell"
printf 'low\nhigh low\nplatform/qt low\nplatform/qt/shell platform/qt\n' > "$tree/layers.txt"
echo '#include "low/A.h"' > "$tree/src/high/B.h"
touch "$tree/src/low/A.h"
"$check" "$tree" "$tree/layers.txt" || { echo "a downward include was refused"; exit 1; }
echo '#include "high/B.h"' >> "$tree/src/low/A.h"
if "$check" "$tree" "$tree/layers.txt" >/dev/null; then echo "an upward include passed"; exit 1; fi
echo '' > "$tree/src/low/A.h"
echo '#include <QWidget>' > "$tree/src/platform/qt/shell/D.cpp"
"$check" "$tree" "$tree/layers.txt" || { echo "Qt in a library within the backend's folder was refused"; exit 1; }
echo '#include <QWidget>' > "$tree/src/low/C.cpp"
if "$check" "$tree" "$tree/layers.txt" >/dev/null; then echo "Qt outside the backend passed"; exit 1; fi
exit 0
