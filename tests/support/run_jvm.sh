# Sourced by the scripts that start the Java examples and tests.
# A library built with the sanitizers needs their runtime loaded before anything else in the JVM:
# loaded late (by the library itself), the runtime finds the JVM's heap where its shadow must go
# and aborts with "Shadow memory range interleaves".
#   run_jvm LIBRARY COMMAND...    runs COMMAND, preloading the sanitizers' runtime when LIBRARY uses it
run_jvm() {
  local library=$1 deps preload=""
  shift
  # The whole of ldd's output is read before matching: a matcher that stops early would end ldd
  # with SIGPIPE, which under pipefail reads as "no runtime".
  deps=$(ldd "$library")
  # GCC's runtime comes as libasan + libubsan, clang's shared one as libclang_rt.asan (both in one).
  preload=$(awk '$1 ~ /^lib(asan|ubsan|clang_rt\.asan)/ {
                   if ($3 == "not") { print "missing"; exit }
                   printf "%s%s", sep, $3; sep = ":" }' <<< "$deps")
  if [ "$preload" = missing ]; then
    echo "run_jvm: the sanitizers' runtime is not installed" >&2
    return 1
  elif [ -n "$preload" ]; then
    # The JVM handles its own faults and keeps memory until it exits.
    LD_PRELOAD="$preload" ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1 "$@"
  else
    "$@"
  fi
}
