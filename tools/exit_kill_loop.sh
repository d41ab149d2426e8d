#!/bin/bash
# Runs the program (headless, ending after its snapshot) and kills it with
# SIGKILL at a random moment of its exit, which writes the settings: from
# when the first temporary of a write shows up to the end of the process.
# After each kill the settings file must hold either the old settings or the
# new ones, never a mix, and the temporaries of a killed write must be gone
# once the program writes again.
# Usage: tools/exit_kill_loop.sh [path/to/qdravimo] [runs]
set -u
prog=${1:-build/release/qdravimo}
runs=${2:-400}
prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")
[ -x "$prog" ] || { echo "no program at $prog" >&2; exit 2; }
work=$(mktemp -d /tmp/qdv-kill-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cfg/qdravimo" "$work/start" "$work/run"
chmod 700 "$work/run"
ini=$work/start/qdravimo.ini

# The old settings: a frame off the screen (so the exit writes another
# placement), a working directory that is not the current one, and 220 KB
# of other sections, so that a write takes a while.
{
  printf '[Settings]\r\nQuickStart=0\r\nmaximize=0\r\nx=5000\r\ny=-300\r\nw=600\r\nh=400\r\n'
  printf '[DEFAULTS,DIRS]\r\nWorkingDir=C:\\OLD\r\n'
  for i in $(seq 1 4000); do printf '[Pad%d]\r\nk=%050d\r\n' "$i" "$i"; done
} > "$work/old.ini"

start_program() {
  before=$(temporaries | tr '\n' ' ')
  (cd "$work/start" && exec env -i PATH="$PATH" HOME="$work" XDG_CONFIG_HOME="$work/cfg" \
    XDG_RUNTIME_DIR="$work/run" QDV_DISPLAY=headless QDV_SNAPSHOT="$work/shot.png" "$prog" >/dev/null 2>&1) &
  pid=$!
}

temporaries() { compgen -G "$work/start/qdravimo.ini.??????"; }

# Waits until a write of the settings begins (a temporary that was not there
# before the start shows up) or the program ends.
wait_for_exit_writes() {
  while kill -0 "$pid" 2>/dev/null; do
    for t in $(temporaries); do
      case " $before " in *" $t "*) ;; *) return 0 ;; esac
    done
  done
  return 1
}

now_us() { echo $(( $(date +%s%N) / 1000 )); }

# One run to its end gives the new settings and how long the exit's writes take.
cp "$work/old.ini" "$ini"
start_program
wait_for_exit_writes
t0=$(now_us)
wait "$pid"
exit_us=$(( $(now_us) - t0 ))
cp "$ini" "$work/new.ini"
if cmp -s "$work/old.ini" "$work/new.ini"; then echo "the run wrote nothing: no test" >&2; exit 2; fi
rm -f "$work/start"/qdravimo.ini.??????
echo "the exit takes ${exit_us} us from its first write; killing $runs runs at random moments of it"

old=0 new=0 mixed=0 broken=0 most_left=0
for n in $(seq 1 "$runs"); do
  cp "$work/old.ini" "$ini"
  delay_us=$(( (RANDOM * 32768 + RANDOM) % (exit_us + 1) ))
  start_program
  wait_for_exit_writes
  [ "$delay_us" -gt 0 ] && sleep "$(printf '%d.%06d' $((delay_us / 1000000)) $((delay_us % 1000000)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if cmp -s "$ini" "$work/old.ini"; then old=$((old + 1))
  elif cmp -s "$ini" "$work/new.ini"; then new=$((new + 1))
  elif [ -s "$ini" ] && grep -q 'Pad4000' "$ini"; then mixed=$((mixed + 1))
  else broken=$((broken + 1))
  fi
  left=$(find "$work/start" -name 'qdravimo.ini.??????' | wc -l)
  [ "$left" -gt "$most_left" ] && most_left=$left
done
# One more run to its end: it removes whatever the killed writes left.
cp "$work/old.ini" "$ini"
start_program
wait "$pid"
left=$(find "$work/start" -name 'qdravimo.ini.??????' | wc -l)
echo "old $old, new $new, mixed $mixed, damaged $broken; temporaries left at most $most_left at once, $left after the last run"
[ "$mixed" -eq 0 ] && [ "$broken" -eq 0 ] && [ "$left" -eq 0 ]
