#!/usr/bin/env bash
# Builds the host and its tests under AddressSanitizer with UndefinedBehaviorSanitizer
# (build-asan/) and under ThreadSanitizer (build-tsan/), each in a build folder of its own, and
# runs the whole suite in each. Run by hand (it takes long); CI does not run it.
#
#   scripts/sanitize.sh            # both
#   scripts/sanitize.sh asan       # or tsan: one of them
#   scripts/sanitize.sh tsan -R Udp   # later arguments go to ctest
#
# Reports fail the test they come from. The suppressions (scripts/sanitize/*.supp) cover only
# what Mono and the JVM do inside themselves, each with its reason; anything in the host's own code
# is reported. SANITIZE_JOBS sets the parallelism of build and tests (default: half the cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
supp=$root/scripts/sanitize
jobs=${SANITIZE_JOBS:-$(( ($(nproc) + 1) / 2 ))}
which=all
if [ $# -gt 0 ] && [[ $1 =~ ^(asan|tsan|all)$ ]]; then which=$1; shift; fi

configure_and_build() {  # folder flags
  local build=$1 flags=$2
  # Line tables (-g1) are all the reports need; full debug information would double the size of
  # two more builds.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAMEHOST_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_CXX_FLAGS="$flags -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
  cmake --build "$build" -j "$jobs"
}

status=0
if [ "$which" = all ] || [ "$which" = asan ]; then
  build=${ASAN_BUILD_DIR:-$root/build-asan}
  configure_and_build "$build" "-fsanitize=address,undefined"
  # Mono and the JVM turn SIGSEGV into null-reference exceptions: their handlers must see it
  # (handle_segv=0). Mono's collector scans thread stacks for references, which the fake stacks
  # of use-after-return detection would hide from it.
  export ASAN_OPTIONS="handle_segv=0:allow_user_segv_handler=1:detect_stack_use_after_return=0:halt_on_error=1:detect_leaks=1:suppressions=$supp/asan.supp"
  export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"
  (cd "$build" && ctest -j "$jobs" --timeout 900 --output-on-failure "$@") || status=1
  unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
fi
if [ "$which" = all ] || [ "$which" = tsan ]; then
  build=${TSAN_BUILD_DIR:-$root/build-tsan}
  configure_and_build "$build" "-fsanitize=thread"
  export TSAN_OPTIONS="halt_on_error=0:exitcode=66:second_deadlock_stack=1:report_signal_unsafe=0:suppressions=$supp/tsan.supp"
  # Without TZ, every mktime (libarchive's, for each ZIP entry's DOS time, on the extraction's
  # shard threads) frees and copies the C library's saved zone name again, under a lock of the
  # library's own that the tool does not see. With TZ naming the same zone file, the library finds
  # it unchanged and writes nothing.
  tz_was_set=${TZ+set}
  export TZ=${TZ-:/etc/localtime}
  (cd "$build" && ctest -j "$jobs" --timeout 900 --output-on-failure "$@") || status=1
  unset TSAN_OPTIONS
  [ -n "$tz_was_set" ] || unset TZ
fi
exit $status
