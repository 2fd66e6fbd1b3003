#!/bin/sh
# A call cut off by a signal: the program dies of that signal and the WAV file it leaves is
# whole (its header matches what was written).
set -u
demo="$1"
wav="${TMPDIR:-/tmp}/bugle-signal-$$.wav"
trap 'rm -f "$wav"' EXIT
ZDH_SPEAKER="wav:$wav" "$demo" 2 </dev/null >/dev/null &
pid=$!
sleep 1.5
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 143 ] || { echo "exit status $status, expected death by SIGTERM (143)"; exit 1; }
python3 - "$wav" <<'PY' || exit 1
import os, struct, sys
path = sys.argv[1]
data = open(path, 'rb').read()
assert data[:4] == b'RIFF' and data[8:16] == b'WAVEfmt ' and data[36:40] == b'data', 'no WAV header'
riff, = struct.unpack('<I', data[4:8])
size, = struct.unpack('<I', data[40:44])
assert size == len(data) - 44, f'data size {size} but {len(data) - 44} bytes follow'
assert riff == 36 + size, 'RIFF size does not match'
assert size > 0, 'nothing was written before the signal'
PY
