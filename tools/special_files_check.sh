#!/bin/sh
# Starts the program (headless, with a snapshot) with each special file -- a
# FIFO, a folder, /dev/zero and a dangling link -- in place of WIN.INI, the
# settings file and the named document. Each run must end within a few
# seconds with status 0 and show exactly what it shows when that file is
# missing (the snapshots are compared byte for byte).
# Usage: tools/special_files_check.sh [path/to/qdravimo]
set -u
prog=${1:-build/release/qdravimo}
prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")
[ -x "$prog" ] || { echo "no program at $prog" >&2; exit 2; }
work=$(mktemp -d /tmp/qdv-special-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

# run NAME PLACE KIND: one start with KIND at PLACE (winini, the settings file
# in the Windows directory or in the start-up directory, the document).
run() {
  name=$1 place=$2 kind=$3
  home=$work/$name
  mkdir -p "$home/cfg/qdravimo" "$home/start" "$home/run"
  chmod 700 "$home/run"
  case $place in
    winini) target=$home/cfg/qdravimo/WIN.INI ;;
    settings) target=$home/cfg/qdravimo/qdravimo.ini ;;
    startsettings) target=$home/start/qdravimo.ini ;;
    document) target=$home/start/p.qdv ;;
  esac
  case $kind in
    fifo) mkfifo "$target" ;;
    folder) mkdir "$target" ;;
    zero) ln -s /dev/zero "$target" ;;
    dangling) ln -s "$home/gone" "$target" ;;
    missing) ;;
  esac
  args=
  [ "$place" = document ] && args=p.qdv
  start=$(date +%s.%N)
  (cd "$home/start" && env -i PATH="$PATH" ASAN_OPTIONS="$ASAN_OPTIONS" HOME="$home" XDG_CONFIG_HOME="$home/cfg" XDG_RUNTIME_DIR="$home/run" \
    QDV_DISPLAY=headless QDV_SNAPSHOT="$home/shot.png" timeout 10 "$prog" $args >"$home/out" 2>&1)
  status=$?
  end=$(date +%s.%N)
  secs=$(echo "$end - $start" | bc)
  echo "$place $kind: status $status in ${secs}s"
  [ "$status" -eq 0 ] || { failures=$((failures + 1)); cat "$home/out"; }
}

for place in winini settings startsettings document; do
  run "$place-missing" "$place" missing
  for kind in fifo folder zero dangling; do
    run "$place-$kind" "$place" "$kind"
    if ! cmp -s "$work/$place-missing/shot.png" "$work/$place-$kind/shot.png"; then
      echo "  shows something else than a missing file"
      failures=$((failures + 1))
    fi
  done
done
echo "failures: $failures"
[ "$failures" -eq 0 ]
