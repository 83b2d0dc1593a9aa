#!/usr/bin/env bash
# Before-and-after pictures of the game's look, from two folders of autoplay pictures
# (`sniper --autoplay LEVELS --offscreen --screenshots DIR`), and the colours of the ground
# patch left of the rifle below the horizon in each firing-point picture.
#
#   scripts/look_side_by_side.sh BEFORE_DIR AFTER_DIR OUT_DIR [LEVEL...]   (default 1 11 21 31)
#
# For each level, OUT_DIR/look-level-NN.jpg holds the firing point (top) and the scope (bottom),
# before on the left and after on the right, each at a third of 1280 x 720. Needs ImageMagick.
set -euo pipefail
[ $# -ge 3 ] || { sed -n 2,9p "$0" | sed 's/^# \{0,1\}//'; exit 2; }
before=$1 after=$2 out=$3
shift 3
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(1 11 21 31)
mkdir -p "$out"
# 448 x 144 pixels, left of the rifle and the buttons, just below the horizon at 1280 x 720.
patch=448x144+0+420
colours() { convert "$1" -crop "$patch" +repage -format %k info:; }
printf '%-6s %18s %18s\n' level "colours before" "colours after"
for level in "${levels[@]}"; do
    n=$(printf %02d "$level")
    for view in firing-point scope; do
        for side in "$before" "$after"; do
            [ -f "$side/level-$n-$view.png" ] || { echo "missing $side/level-$n-$view.png" >&2; exit 1; }
        done
    done
    convert \( "$before/level-$n-firing-point.png" "$after/level-$n-firing-point.png" -resize 427x240 +append \) \
        \( "$before/level-$n-scope.png" "$after/level-$n-scope.png" -resize 427x240 +append \) \
        -append -strip -quality 80 "$out/look-level-$n.jpg"
    printf '%-6s %18s %18s\n' "$level" "$(colours "$before/level-$n-firing-point.png")" \
        "$(colours "$after/level-$n-firing-point.png")"
done
