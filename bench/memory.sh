#!/bin/bash
# Peak and steady resident memory of `Trophex /s` for every award, beside the
# minimal one-triangle QOpenGLWidget program (plain, and with the saver's 4
# samples) and the same-mesh program (the largest award's STL under one light,
# 4 samples), against the bytes each award uploads (108 per triangle, its
# texture with mip maps, the cube map).
# Needs an X display (Xvfb) with Mesa.
# Usage: bench/memory.sh <build folder> [seconds to settle]
# AWARDS="0 7" limits the run to those award indices.
set -eu
source "$(dirname "$0")/common.sh"
SETTLE=${2:-6}

# Prints "VmHWM VmRSS RssAnon RssFile" in KiB after the program has run SETTLE seconds.
measure() {
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$SETTLE"
    awk '/^(VmHWM|VmRSS|RssAnon|RssFile):/ { v[$1] = $2 }
         END { print v["VmHWM:"], v["VmRSS:"], v["RssAnon:"], v["RssFile:"] }' "/proc/$pid/status"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

image_bytes() {
    identify -format '%w %h' "$1" | awk '{ print $1 * $2 * 4 }'
}

cube=$(identify -format '%w' "$BUNDLE/cubemap/cubemap.png" | awk '{ s = int($1 / 4); print 6 * s * s * 4 }')
read -r min_peak min_steady min_anon min_file < <(measure "$MINIMAL")
read -r min4_peak min4_steady min4_anon min4_file < <(measure "$MINIMAL" --samples 4)
read -r same_peak same_steady same_anon same_file < <(measure "$SAMEMESH" "$LARGEST")
printf 'KiB after %s s; uploaded = 108 B x triangles + texture with mip maps + cube map\n' "$SETTLE"
printf 'extra/upload = (steady - minimal steady) / uploaded, beside the plain and the 4-sample minimal\n'
printf '/ same = steady / same-mesh steady (%s)\n' "$(basename "$LARGEST")"
printf '%-18s %9s %9s %9s %9s %9s %9s %9s %9s\n' program peak steady anon file uploaded "/ min." "/ min.4x" "/ same"
printf '%-18s %9d %9d %9d %9d\n' "minimal widget" "$min_peak" "$min_steady" "$min_anon" "$min_file"
printf '%-18s %9d %9d %9d %9d\n' "minimal, 4 samples" "$min4_peak" "$min4_steady" "$min4_anon" "$min4_file"
printf '%-18s %9d %9d %9d %9d %9s %9s %9s %9.2f\n' "same mesh" "$same_peak" "$same_steady" "$same_anon" "$same_file" \
    "" "" "" 1
for award in ${AWARDS:-${!MODELS[@]}}; do
    texture=0
    [ -n "${TEXTURES[$award]}" ] && texture=$(image_bytes "$BUNDLE/texture/${TEXTURES[$award]}.png")
    uploaded=$(( (108 * $(triangles "$award") + texture * 4 / 3 + cube) / 1024 ))
    choose_award "$award"
    read -r peak steady anon file < <(measure "$APP" /s)
    printf '%-18s %9d %9d %9d %9d %9d %9.2f %9.2f %9.2f\n' "${NAMES[$award]}" "$peak" "$steady" "$anon" "$file" \
        "$uploaded" "$(bc -l <<<"($steady - $min_steady) / $uploaded")" "$(bc -l <<<"($steady - $min4_steady) / $uploaded")" \
        "$(bc -l <<<"$steady / $same_steady")"
done
