# Shared by the start-up and memory scripts: paths in a build folder, the
# award table (as the program has it, printed by the gallery), the two
# yardstick programs and the settings file that picks the saver's award.
BUILD=$(cd "${1:-build}" && pwd)
APP=$BUILD/app/Trophex
MINIMAL=$BUILD/bench/trophex_minimal
SAMEMESH=$BUILD/bench/trophex_samemesh
BUNDLE=$BUILD/resources/bundle
SETTINGS=$BUILD/app/Trophex.ini
GALLERY=$BUILD/tools/gallery/trophex_gallery

[ -x "$APP" ] && [ -x "$MINIMAL" ] && [ -x "$SAMEMESH" ] && [ -x "$GALLERY" ] || {
    echo "build Trophex, trophex_gallery, trophex_minimal and trophex_samemesh in $BUILD first (-DTROPHEX_BENCH=ON)" >&2
    exit 2
}
# The largest award's STL, which the same-mesh yardstick shows.
LARGEST=$(ls -S "$BUNDLE"/model/*.stl | head -n 1)

MODELS=()
TEXTURES=()
NAMES=()
while IFS=$'\t' read -r index key label model texture; do
    MODELS[index]=$model
    TEXTURES[index]=$texture
    NAMES[index]=$label
done < <("$GALLERY" --list)

# Keep whatever settings file was there and put it back at the end.
SAVED_SETTINGS=$(mktemp)
HAD_SETTINGS=0
[ -f "$SETTINGS" ] && { cp "$SETTINGS" "$SAVED_SETTINGS"; HAD_SETTINGS=1; }
restore_settings() {
    if [ "$HAD_SETTINGS" = 1 ]; then cp "$SAVED_SETTINGS" "$SETTINGS"; else rm -f "$SETTINGS"; fi
    rm -f "$SAVED_SETTINGS"
}
trap restore_settings EXIT

choose_award() {
    printf '[General]\nFilter=0\nModel=%d\n' "$1" > "$SETTINGS"
}

triangles() {
    od -An -tu4 -j80 -N4 "$BUNDLE/model/${MODELS[$1]}.stl" | tr -d ' '
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
