#!/usr/bin/env bash
# scripts/demo ends when its console ends, with the console's exit status,
# and leaves none of its servers running; with --live the change driver runs
# beside them and ends with them. The console is a stand-in that
# notes the servers (its siblings, the script's other children) and whether
# the request server answered, then ends at once, well or badly.
#
#   DemoScriptTest.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# A port on loopback that nothing listens on, below the range the system
# hands out to outgoing connections (the other tests make many: one of those
# may hold a port of that range while the server binds it).
read -r ephemeral _ < /proc/sys/net/ipv4/ip_local_port_range
port=
for i in $(seq 50); do
  candidate=$((10000 + RANDOM % (ephemeral > 12000 ? ephemeral - 10000 : 2000)))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then port=$candidate; break; fi
done
[ -n "$port" ] || { echo "no free port" >&2; exit 1; }

cat > "$work/console" <<'CONSOLE'
#!/usr/bin/env bash
for pid in $(cat "/proc/$PPID/task/$PPID/children"); do [ "$pid" = $$ ] || echo "$pid"; done > "$NOTE.servers"
if (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; then echo answered > "$NOTE.reqsvr"; fi
exit "$STATUS"
CONSOLE
chmod +x "$work/console"

for run in 0 3 live; do
  status=${run/live/0}
  args=()
  expected=3  # the request server, the multicaster and the demo page server
  if [ "$run" = live ]; then args=(--live); expected=4; fi
  echo "-- the console ends with status $status ${args[*]:-}"
  note=$work/note-$run
  rc=0
  NOTE=$note PORT=$port STATUS=$status VELTRIX_CONSOLE=$work/console VELTRIX_BUILD_DIR=$build \
    VELTRIX_DEMO_DIR=$work/demo VELTRIX_DEMO_PORT=$port \
    timeout 60 "$src/scripts/demo" "${args[@]}" > "$work/out" 2>&1 < /dev/null || rc=$?
  if [ "$rc" = 124 ]; then fail "scripts/demo did not end after its console"; cat "$work/out" >&2; fi
  if [ "$rc" != "$status" ]; then
    fail "scripts/demo ended with $rc, the console with $status"
    cat "$work/out" >&2
  fi
  [ -s "$note.reqsvr" ] || fail "the request server did not answer while the console ran"
  servers=$(cat "$note.servers" 2>/dev/null || true)
  [ "$(echo "$servers" | wc -w)" = "$expected" ] || fail "expected $expected programs beside the console, found: $servers"
  for pid in $servers; do
    if kill -0 "$pid" 2>/dev/null; then
      fail "server $pid ($(tr '\0' ' ' < "/proc/$pid/cmdline")) still runs"
      kill -KILL "$pid" 2>/dev/null || true
    fi
  done
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then fail "port $port still answers"; fi
done
# The console was registered in the demo's machine hive as an installation
# registers it: the model's type library names the library the console loads.
echo "-- the console is registered"
hive=$work/demo/registry/machine.reg
library=$(awk 'tolower($0) ~ /^\[.*\\typelib\\\{41f7212f-ff96-11d0-87f1-00aa003db8b6\}\\1\.0\\0\\linux\]$/ { found = 1; next }
               found && /^@=/ { sub(/^@="/, ""); sub(/"$/, ""); print; exit }' "$hive" 2>/dev/null || true)
if [ -z "$library" ]; then
  fail "the machine hive has no registration of the model's type library"
elif [ ! -f "$library" ]; then
  fail "the registered type library $library is no file"
fi

[ "$failures" = 0 ] && echo "passed"
exit "$failures"
