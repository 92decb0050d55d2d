#!/bin/bash
# Time to first frame of `Trophex /s` for every award, beside the minimal
# one-triangle QOpenGLWidget program (plain, and with the saver's 4 samples),
# the same-mesh program (the largest award's STL under one light, 4 samples)
# and Debian's fstl opening that STL. Needs an X display (Xvfb) with Mesa, and
# fstl installed.
# Usage: bench/first_frame.sh <build folder> [runs]
# First frame: the moment the program's view area on the X screen first holds
# 1000 pixels with a channel at 128 or more, polled from outside every 5 ms by
# trophex_first_frame (all of them clear to a dark background).
set -eu
source "$(dirname "$0")/common.sh"
RUNS=${2:-5}
PROBE=$BUILD/bench/trophex_first_frame
command -v fstl >/dev/null || { echo "fstl is not installed" >&2; exit 2; }

# fstl opens a 600 x 400 window at the screen's corner; its view lies below the menu bar.
FSTL_REGION=0,40,600,360

declare -A times
for run in $(seq "$RUNS"); do
    times[minimal]+="$("$PROBE" -- "$MINIMAL") "
    times[minimal4]+="$("$PROBE" -- "$MINIMAL" --samples 4) "
    times[samemesh]+="$("$PROBE" -- "$SAMEMESH" "$LARGEST") "
    times[fstl]+="$("$PROBE" --region "$FSTL_REGION" -- fstl "$LARGEST") "
    for award in "${!MODELS[@]}"; do
        choose_award "$award"
        times[$award]+="$("$PROBE" -- "$APP" /s) "
    done
done

med() { tr ' ' '\n' <<<"${times[$1]}" | grep . | median; }
minimal=$(med minimal)
minimal4=$(med minimal4)
samemesh=$(med samemesh)
fstl=$(med fstl)
ratios() {
    local t=$1
    printf '%10.2f %10.2f %10.2f %10.2f' "$(bc -l <<<"$t / $minimal")" "$(bc -l <<<"$t / $minimal4")" \
        "$(bc -l <<<"$t / $samemesh")" "$(bc -l <<<"$t / $fstl")"
}
printf 'median of %d runs, seconds to first frame\n' "$RUNS"
printf '%-18s %8s %10s %10s %10s %10s\n' "program" "seconds" "/ minimal" "/ min. 4x" "/ samemesh" "/ fstl"
printf '%-18s %8.3f %s\n' "minimal widget" "$minimal" "$(ratios "$minimal")"
printf '%-18s %8.3f %s\n' "minimal, 4 samples" "$minimal4" "$(ratios "$minimal4")"
printf '%-18s %8.3f %s   (%s)\n' "same mesh" "$samemesh" "$(ratios "$samemesh")" "$(basename "$LARGEST")"
printf '%-18s %8.3f %s   (%s)\n' "fstl" "$fstl" "$(ratios "$fstl")" "$(basename "$LARGEST")"
for award in "${!MODELS[@]}"; do
    t=$(med "$award")
    printf '%-18s %8.3f %s   (%s, %d triangles)\n' "${NAMES[$award]}" "$t" "$(ratios "$t")" \
        "${MODELS[$award]}" "$(triangles "$award")"
done
