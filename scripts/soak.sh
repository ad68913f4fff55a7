#!/usr/bin/env bash
# Soak test: plays every shipped scene headless for a long stretch of simulated time with scripted
# input (walking about, running, jumping), samples the process's resident memory and the resident
# part of its heap while it runs, and compares its warning and error lines with a short run of the
# same scene. Fails when memory grows or a line shows up that the short run does not have.
#
#   ./scripts/soak.sh                  # three simulated hours in all (the long form)
#   ./scripts/soak.sh --hours 0.05 --scene Classroom   # a quick one (the test suite runs this)
#   ./scripts/soak.sh --build build-asan --no-memory   # a sanitizer holds freed memory back
set -euo pipefail
cd "$(dirname "$0")/.."

hours=3
build=build
content=content
only=
check_memory=1
while [[ $# -gt 0 ]]; do
  case "$1" in
    --hours) hours="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --content) content="$2"; shift 2 ;;
    --scene) only="$2"; shift 2 ;;
    --no-memory) check_memory=0; shift ;;
    *) echo "usage: $0 [--hours H] [--build DIR] [--content DIR] [--scene NAME] [--no-memory]" >&2
       exit 2 ;;
  esac
done
zelvora="$build/bin/zelvora"
[[ -x "$zelvora" ]] || { echo "no $zelvora: build first" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/zelvora-soak-XXXXXX")"
trap 'rm -rf "$work"' EXIT
# The content's service settings with every address on a closed loopback port: nothing leaves
# the machine, and each request fails at once, in the short run as in the long one.
python3 - "$content/platform.json" "$work/offline.platform.json" <<'PY'
import json, sys
def offline(v):
    if isinstance(v, dict):
        return {k: offline(x) for k, x in v.items()}
    if isinstance(v, list):
        return [offline(x) for x in v]
    if isinstance(v, str) and v.startswith(("http://", "https://")):
        return "http://127.0.0.1:9/"
    return v
json.dump(offline(json.load(open(sys.argv[1]))), open(sys.argv[2], "w"))
PY

if [[ -n "$only" ]]; then
  scenes=("$only")
else
  mapfile -t scenes < <(python3 -c 'import json,sys; print("\n".join(json.load(open(sys.argv[1]))["scenes"]))' "$content/project.json")
fi
seconds_each=$(python3 -c "print(max(60, int($hours * 3600 / ${#scenes[@]})))")

# The scripted play: every four seconds a new direction, now and then running or jumping.
script_for() {  # seconds, file
  python3 - "$1" "$2" <<'PY'
import json, sys
seconds, out = int(sys.argv[1]), sys.argv[2]
moves = [(0, 1), (1, 0), (0, -1), (-1, 0), (0.5, 0.5), (0, 0)]
steps = []
for i, t in enumerate(range(1, seconds, 4)):
    h, v = moves[i % len(moves)]
    steps.append({"at": t, "axes": {"Horizontal": h, "Vertical": v}})
    if i % 3 == 0:
        steps.append({"at": t + 1, "press": "Run"})
    if i % 5 == 0:
        steps.append({"at": t + 2, "press": "Jump"})
json.dump(steps, open(out, "w"))
PY
}

# "warning ..." and "error ..." lines without their time stamps, each once. A refused connection's
# message carries how many milliseconds the attempt took, which varies with the machine's load.
problems() {
  grep -E '^[0-9.]+ (warning|error) ' "$1" | cut -d' ' -f2- |
    sed -E 's/after [0-9]+ ms/after some ms/g' | sort -u || true
}

# Resident memory and resident heap of a process, in KiB.
memory() {  # pid
  local rss heap
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0)
  heap=$(awk '/\[heap\]/ {h=1; next} h && /^Rss:/ {print $2; exit}' "/proc/$1/smaps" 2>/dev/null || echo 0)
  echo "${rss:-0} ${heap:-0}"
}

failed=0
printf '%-20s %10s %12s %12s %12s %12s  %s\n' scene seconds "rss start" "rss end" "heap start" "heap end" verdict
for scene in "${scenes[@]}"; do
  script_for "$seconds_each" "$work/play.json"
  script_for 5 "$work/short.json"
  # The short run plays in real time (headless), so replies that take wall time arrive in it too.
  env -u DISPLAY -u WAYLAND_DISPLAY "$zelvora" play --content "$content" \
    --platform "$work/offline.platform.json" --data-dir "$work/short-data" --scene "$scene" \
    --seconds 5 --script "$work/short.json" >"$work/short.out" 2>"$work/short.err" || true
  "$zelvora" run --content "$content" --platform "$work/offline.platform.json" --scene "$scene" \
    --seconds "$seconds_each" \
    --script "$work/play.json" >"$work/long.out" 2>"$work/long.err" &
  pid=$!
  samples=()
  while kill -0 "$pid" 2>/dev/null; do
    sample=$(memory "$pid")
    [[ "$sample" != "0 0" ]] && samples+=("$sample")
    sleep 0.02  # a menu scene plays half an hour in well under a second
  done
  wait "$pid" || { echo "$scene: the long run failed" >&2; cat "$work/long.err" >&2; failed=1; continue; }
  verdict=ok
  if [[ ${#samples[@]} -ge 5 ]]; then
    # The first quarter is warm-up (scene load, caches); after it nothing may keep growing. The
    # very last sample may catch the process on its way out.
    first=${samples[$(( ${#samples[@]} / 4 ))]}
    last=${samples[$(( ${#samples[@]} - 2 ))]}
    read -r rss0 heap0 <<<"$first"
    read -r rss1 heap1 <<<"$last"
    if (( check_memory && (rss1 > rss0 + rss0 / 10 + 8192 || heap1 > heap0 + heap0 / 10 + 8192) )); then
      verdict="memory grew"; failed=1
    fi
  else
    rss0=-; rss1=-; heap0=-; heap1=-
    verdict="ok (too short to sample)"
  fi
  new=$(comm -13 <(problems "$work/short.out") <(problems "$work/long.out"))
  if [[ -n "$new" ]]; then
    verdict="new lines"; failed=1
    echo "$new" | sed "s/^/  $scene: /" >&2
  fi
  printf '%-20s %10s %12s %12s %12s %12s  %s\n' "$scene" "$seconds_each" "$rss0" "$rss1" "$heap0" "$heap1" "$verdict"
done
exit "$failed"
