#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders one frame of every scene and effect with kestrune-render and lays them out as a
# labelled contact sheet (docs/contact-sheet.png). Needs ImageMagick's montage and Xvfb.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
render="${KESTRUNE_RENDER:-$root/build/kestrune-render}"
out="${1:-$root/docs/contact-sheet.png}"
frames="$(mktemp -d)"
trap 'rm -rf "$frames"' EXIT

# time in ms | what the frame shows
shots=(
  "5000|logo over black"
  "11600|logo lifts off the acid tunnel"
  "25000|acid tunnel, sun flash"
  "40000|cube field, blur, interlace"
  "55000|mesh flight: the structure"
  "75000|mesh flight: spinning eye"
  "88000|pyramids in fog"
  "92247|pyramids, strobe"
  "100000|credits: code"
  "112000|credits: music"
  "125000|maze tunnel"
  "150000|finale: greetings"
  "160000|finale: fade out"
)
times=""
for shot in "${shots[@]}"; do times="${times:+$times,}${shot%%|*}"; done
xvfb-run -a -s "-screen 0 1280x1024x24" "$render" --size 640x480 --fps 30 --frames "$times" --out "$frames" --quiet

labelled=()
for shot in "${shots[@]}"; do
  ms="${shot%%|*}"
  labelled+=(-label "$(printf '%6.2f s  %s' "$(echo "$ms / 1000" | bc -l)" "${shot#*|}")" "$frames/$(printf '%06d' "$ms").png")
done
montage "${labelled[@]}" -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -tile 4x -geometry 320x240+4+4 -background '#111' -fill '#ddd' -pointsize 13 "$out"
echo "wrote $out"
