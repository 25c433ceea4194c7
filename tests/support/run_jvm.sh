# Sourced by the scripts that start the Java examples and tests.
# A JVM under the sanitizers' runtime now and then finds its address space taken before the
# runtime could reserve its shadow (the runtime then aborts at start with "Shadow memory range
# interleaves"); only that start is tried again.
#   run_jvm PRELOAD COMMAND...
run_jvm() {
  local preload=$1 log attempt
  shift
  log=$(mktemp)
  for attempt in 1 2 3; do
    if LD_PRELOAD="$preload" "$@" 2> "$log"; then cat "$log" >&2; rm -f "$log"; return 0; fi
    grep -q "Shadow memory range interleaves" "$log" || break
  done
  cat "$log" >&2
  rm -f "$log"
  return 1
}
