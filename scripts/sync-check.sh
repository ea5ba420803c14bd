#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures how far the picture is from the sound as a desktop presents them: the player on a
# headless X server (Xvfb) plays into a PulseAudio null sink of a server started here, one
# ffmpeg records the screen and the sink's monitor on one clock, and tools/sync/offset.py
# prints the offset (median, spread, at each cut; + = picture late), once with the output's
# default latency and once more for each latency given. A measurement, not a test: load on
# the machine shows in the figures. Needs `scripts/setup.sh --sync` and a build.
#   sync-check.sh [--from MS] [--to MS] [--latency MS]... [--keep]
# The span defaults to 69500 to 73500 ms (scenes without random parts, and a cut), the
# latencies to 200; --keep leaves the recordings
# and logs in the work folder it names.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTRUNE_BUILD_DIR:-$root/build}"
from=69500
to=73500
latencies=()
keep=false
while [ $# -gt 0 ]; do
  case "$1" in
    --from) from="$2"; shift 2 ;;
    --to) to="$2"; shift 2 ;;
    --latency) latencies+=("$2"); shift 2 ;;
    --keep) keep=true; shift ;;
    *) echo "sync-check: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ ${#latencies[@]} -gt 0 ] || latencies=(200)
# Debian's python, for which setup.sh installs numpy, before any other on the path.
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
for tool in Xvfb pulseaudio pactl ffmpeg ffprobe; do
  command -v "$tool" >/dev/null || { echo "sync-check: $tool is missing; run scripts/setup.sh --sync" >&2; exit 1; }
done
"$python" -c "import numpy" 2>/dev/null || { echo "sync-check: python3-numpy is missing; run scripts/setup.sh --sync" >&2; exit 1; }
[ -x "$build/kestrune" ] && [ -x "$build/kestrune-render" ] || { echo "sync-check: build first (scripts/build.sh)" >&2; exit 1; }

work="$(mktemp -d /tmp/kestrune-sync.XXXXXX)"
started=()
finish() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if $keep; then echo "sync-check: recordings and logs kept in $work"; else rm -rf "$work"; fi
}
trap finish EXIT

size=320x240
# A small screen the player's window fills: matching pictures costs little.
Xvfb -displayfd 3 -screen 0 ${size}x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
started+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

# A server of our own with one null sink, whatever the machine runs.
export XDG_RUNTIME_DIR="$work" HOME="$work" PULSE_SERVER="unix:$work/native"
cat >"$work/server.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/native
load-module module-null-sink sink_name=sync rate=44100
set-default-sink sync
PA
pulseaudio -n -F "$work/server.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no >"$work/server.log" 2>&1 &
started+=($!)
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done

# The references: the track decoded, and renders at 100 frames per second, shrunk to 80x60 grey.
music="$(ls "$root"/datas/*.mp3 | head -n 1)"
ffmpeg -nostdin -loglevel error -i "$music" -ac 1 -ar 44100 -f s16le "$work/track.raw"
shrink=(-vf "scale=80:60:flags=area,format=gray" -f rawvideo)
"$build/kestrune-render" --quiet --size $size --fps 100 --from $((from - 1000)) --to $((to + 1000)) \
  --preset ultrafast --crf 0 --video "$work/reference.mp4" >"$work/render.log" 2>&1
ffmpeg -nostdin -loglevel error -i "$work/reference.mp4" "${shrink[@]}" "$work/reference.gray"
printf '%s\n10\n' $((from - 1000)) >"$work/reference.txt"

# The scenes' first times inside the span: the timeline's rows on layer 1, where the scenes lie.
cuts="$(sed -nE 's/.*addPart\(.*, *([0-9.]+)f, *[0-9.]+f, *1\);.*/\1/p' "$root/parts/script.cpp" | sort -un |
  awk -v a="$from" -v b="$to" '$1 > a + 500 && $1 < b - 500')"

# record LABEL [VARIABLE=VALUE]: plays the span with the player's environment set so.
record() {
  local label="$1"
  shift
  # Both on the wall clock: a grab stamped as it is taken (x11grab's own stamps keep to its
  # schedule when it falls behind), the sound as the pulse input stamps it, which takes the
  # server's capture latency off.
  ffmpeg -nostdin -loglevel error -copyts -thread_queue_size 1024 -use_wallclock_as_timestamps 1 -f x11grab \
    -framerate 60 -video_size $size -i "$DISPLAY" -thread_queue_size 1024 \
    -f pulse -sample_rate 44100 -channels 2 -i sync.monitor \
    -map 0:v -c:v rawvideo -vsync passthrough -f nut "$work/$label-pictures.nut" \
    -map 1:a -c:a pcm_s16le -f nut "$work/$label-sound.nut" &
  local recorder=$!
  sleep 1
  env "$@" "$build/kestrune" --no-dialog --windowed --mode $size --start "$from" >"$work/$label-player.log" 2>&1 &
  local player=$!
  # Loading takes a while on a busy machine: the span counts from the music's start.
  for _ in $(seq 600); do
    [ -n "$(pactl list short sink-inputs)" ] || ! kill -0 $player 2>/dev/null && break
    sleep 0.1
  done
  sleep $(((to - from) / 1000 + 1))
  kill -TERM $player 2>/dev/null || true
  wait $player || true
  kill -INT "$recorder"
  wait "$recorder" || true
  ffprobe -v error -select_streams v -show_entries frame=pts_time -of csv=p=0 "$work/$label-pictures.nut" \
    >"$work/$label-pictures.txt"
  # Every grab once, in order: a frame repeated to fill a gap would pair each later picture
  # with the stamp of the one before it.
  ffmpeg -nostdin -loglevel error -i "$work/$label-pictures.nut" -fps_mode passthrough -enc_time_base 1/1000000 "${shrink[@]}" \
    "$work/$label-pictures.gray"
  rm "$work/$label-pictures.nut"
  ffprobe -v error -select_streams a -show_entries packet=pts_time,size -of csv=p=0 "$work/$label-sound.nut" \
    >"$work/$label-sound.txt"
  # The packets as they are, so no gap in their stamps can drop or add a sample.
  ffmpeg -nostdin -loglevel error -i "$work/$label-sound.nut" -map 0:a -c copy -f s16le "$work/$label-sound.raw"
  "$python" "$root/tools/sync/offset.py" "$work" "$label" $cuts || true
}

echo "sync-check: $from to $to ms into the demo; cuts at $(echo $cuts) ms"
record default
for latency in "${latencies[@]}"; do
  record "latency-$latency" PULSE_LATENCY_MSEC="$latency"
done
