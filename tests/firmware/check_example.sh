#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# One example table the whole way into the charger's firmware: vorlix-header writes the header,
# avr-gcc builds the ATtiny13 program around it and the firmware example's module
# (examples/firmware/thresholds.c, the one copy of the lookup), simavr runs it and avr-gdb reads
# back every degree's thresholds, one below the table to one above it, which must match the
# engine's.
#
#   check_example.sh exact TABLE    every difference fits int8_t: the firmware reads the
#                                   engine's tables exactly, and C++ compiles the header too
#   check_example.sh wrap TABLE     a difference of 128..255: C compiles it without a word and
#                                   the firmware reads it wrapped; C++, -Wconversion and
#                                   vorlix-header --strict refuse it
#   check_example.sh overflow TABLE a difference beyond 255: avr-gcc -Wall only warns
#
# The tools come from the environment (VORLIX_HEADER, FIRMWARE_EXPECT, FIRMWARE_SOURCE,
# FIRMWARE_MODULE, AVR_GCC, AVR_GXX, AVR_SIZE, AVR_NM, SIMAVR, AVR_GDB); the work happens in the
# current directory.
set -euo pipefail

mcu=attiny13
flash_bytes=1024
cflags_warn=(-mmcu=$mcu -Os -g -std=gnu99 -Wall)
cflags=("${cflags_warn[@]}" -Werror)
cxxflags=(-mmcu=$mcu -Os -g -std=c++11 -Wall -Werror -x c++)

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "-- $*"; }

# Runs fw.elf in simavr and reads it back through the simulator's GDB port (1234, fixed).
# Called inside a network namespace of its own when one can be had, so that the port is
# reachable from nowhere else and cannot clash with another run.
simulate() {  # simulate ELF OUT
    local elf=$1 out=$2
    if [ "${VORLIX_PRIVATE_NET:-}" = 1 ]; then
        ip link set lo up
    fi
    cat > read.gdb <<'EOF'
target remote 127.0.0.1:1234
break degree_done
break finished
continue
while !done
  printf "= %d %u %u\n", seen_temp, seen_on, seen_off
  continue
end
printf "= crc %u\n", result
kill
EOF
    timeout 30 "$SIMAVR" -g -m $mcu -f 1200000 "$elf" > simavr.log 2>&1 &
    local sim=$!
    # The port is open once /proc/net/tcp lists it as listening (state 0A).
    local tries=0
    until grep -qE '^ *[0-9]+: [0-9A-F]+:04D2 [0-9A-F]+:0000 0A' /proc/net/tcp /proc/net/tcp6 2>/dev/null; do
        tries=$((tries + 1))
        if [ $tries -gt 100 ] || ! kill -0 $sim 2>/dev/null; then
            kill $sim 2>/dev/null || true
            cat simavr.log >&2
            fail "simavr did not open its GDB port"
        fi
        sleep 0.05
    done
    local rc=0
    timeout 60 "$AVR_GDB" -q -batch -nx -x read.gdb "$elf" > gdb.log 2>&1 || rc=$?
    timeout 10 tail --pid=$sim -f /dev/null || kill $sim 2>/dev/null || true
    wait $sim 2>/dev/null || true
    [ $rc -eq 0 ] || { cat gdb.log >&2; fail "avr-gdb failed ($rc)"; }
    sed -n 's/^= //p' gdb.log > "$out"
    grep -q '^crc ' "$out" || { cat gdb.log simavr.log >&2; fail "the firmware did not reach its end"; }
}

if [ "${1:-}" = --simulate ]; then
    shift
    simulate "$@"
    exit 0
fi

run_simulation() {  # run_simulation ELF OUT
    if command -v unshare > /dev/null && command -v ip > /dev/null &&
        unshare -rn ip link set lo up 2> /dev/null; then
        VORLIX_PRIVATE_NET=1 unshare -rn "$BASH" "$0" --simulate "$@"
    else
        # No namespace to be had: the port is the machine's, so take turns with every other
        # run on it (CTest's RESOURCE_LOCK only orders the tests of one run).
        note "no private network namespace: simavr's GDB port is open on this machine meanwhile"
        exec 9> "${TMPDIR:-/tmp}/vorlix-simavr-1234.lock"
        timeout 120 flock 9 || fail "port 1234 stayed busy"
        if grep -qE '^ *[0-9]+: [0-9A-F]+:04D2 [0-9A-F]+:[0-9A-F]+ 0A' /proc/net/tcp /proc/net/tcp6 2> /dev/null; then
            fail "port 1234 is in use by another program"
        fi
        "$BASH" "$0" --simulate "$@"
        exec 9>&-
    fi
}

# Flash use of a program, and the bytes of each table in it.
report_size() {  # report_size ELF
    local elf=$1 text data on off
    text=$("$AVR_SIZE" -A "$elf" | awk '$1 == ".text" { print $2 }')
    data=$("$AVR_SIZE" -A "$elf" | awk '$1 == ".data" { print $2 }')
    on=$((16#$("$AVR_NM" -S "$elf" | awk '$4 == "DV_ON_DATA" { print $2 }')))
    off=$((16#$("$AVR_NM" -S "$elf" | awk '$4 == "DV_OFF_DATA" { print $2 }')))
    note "flash: $((text + data)) of $flash_bytes bytes ($((text + data - on - off)) code, DV_ON_DATA $on, DV_OFF_DATA $off)"
    note "avr-size: $("$AVR_SIZE" -C --mcu=$mcu "$elf" | grep -m 1 '^Program:' | tr -s ' ')"
    [ $((text + data)) -le $flash_bytes ] || fail "the program does not fit the ATtiny13's flash"
    [ "$on" = "$data_no" ] && [ "$off" = "$data_no" ] || fail "a table does not take one byte per degree"
}

header() {  # header OUT [--strict]: writes the header, keeps its warnings in header.err
    rm -f "$1"
    "$VORLIX_HEADER" "$table" -o "$1" "${@:2}" 2> header.err
}

mode=$1
table=$2
[ -f "$table" ] || fail "no table $table"
"$FIRMWARE_EXPECT" "$table" > expected.txt
"$FIRMWARE_EXPECT" "$table" --wrapped > expected-wrapped.txt
degrees=$(($(wc -l < expected.txt) - 1))
data_no=$((degrees - 3))  # the lowest temperature and one degree either side hold no entry
# The module beside the header this run writes, so that its #include "usertcdata.h" finds that
# one and not the example's own.
cp "$FIRMWARE_MODULE"/thresholds.c "$FIRMWARE_MODULE"/thresholds.h .
sources=("$FIRMWARE_SOURCE" thresholds.c)

case "$mode" in
exact)
    header usertcdata.h --strict || { cat header.err >&2; fail "vorlix-header --strict refused the table"; }
    [ ! -s header.err ] || { cat header.err >&2; fail "vorlix-header warned"; }
    "$AVR_GCC" "${cflags[@]}" -I. "${sources[@]}" -o fw.elf
    "$AVR_GCC" "${cflags[@]}" -Wconversion -I. "${sources[@]}" -o conversion.elf
    "$AVR_GXX" "${cxxflags[@]}" -I. "${sources[@]}" -o fw-cxx.elf
    note "the header compiles as C (-Wconversion too) and as C++"
    report_size fw.elf
    cmp -s expected.txt expected-wrapped.txt || fail "firmware_expect: the tables need no wrap here"
    run_simulation fw.elf readback.txt
    diff expected.txt readback.txt || fail "the firmware's thresholds differ from the engine's"
    note "all $degrees degrees read back as the engine computed them ($(tail -n 1 readback.txt))"
    ;;
wrap)
    # --strict refuses the table and writes nothing, not even over an older header.
    rc=0
    header strict.h --strict || rc=$?
    [ $rc -eq 1 ] || fail "vorlix-header --strict gave $rc, not 1"
    [ ! -e strict.h ] || fail "vorlix-header --strict wrote the header"
    printf 'older header\n' > strict.h
    rc=0
    "$VORLIX_HEADER" "$table" -o strict.h --strict 2> /dev/null || rc=$?
    [ $rc -eq 1 ] && [ "$(cat strict.h)" = "older header" ] || fail "vorlix-header --strict touched an older header"
    note "vorlix-header --strict refuses the table and writes nothing"

    header usertcdata.h || { cat header.err >&2; fail "vorlix-header refused the table"; }
    [ -s usertcdata.h ] || fail "vorlix-header wrote no header"
    grep -q 'int8_t' header.err || { cat header.err >&2; fail "vorlix-header gave no warning"; }
    note "vorlix-header writes it and warns: $(head -n 1 header.err)"

    # The C build takes the out-of-range byte without a word, even with -Werror.
    "$AVR_GCC" "${cflags[@]}" -I. "${sources[@]}" -o fw.elf 2> cc.err || { cat cc.err >&2; fail "avr-gcc refused"; }
    [ ! -s cc.err ] || { cat cc.err >&2; fail "avr-gcc -Wall said something"; }
    note "avr-gcc -Wall -Werror compiles it silently"
    rc=0
    "$AVR_GCC" "${cflags[@]}" -Wconversion -I. "${sources[@]}" -o conversion.elf 2> conversion.err || rc=$?
    [ $rc -ne 0 ] && grep -q 'DV_O[NF]*_DATA\|usertcdata.h' conversion.err || fail "-Wconversion let it pass"
    note "only -Wconversion catches it in C: $(grep -m 1 'usertcdata.h' conversion.err | sed 's/.*error: //')"
    rc=0
    "$AVR_GXX" "${cxxflags[@]}" -I. "${sources[@]}" -o fw-cxx.elf 2> cxx.err || rc=$?
    [ $rc -ne 0 ] && grep -q 'narrowing' cxx.err || { cat cxx.err >&2; fail "avr-g++ compiled it"; }
    note "avr-g++ refuses it: $(grep -m 1 'narrowing' cxx.err | sed 's/.*error: //')"

    report_size fw.elf
    run_simulation fw.elf readback.txt
    diff expected-wrapped.txt readback.txt || fail "the firmware's reading differs from the wrapped expectation"
    ! cmp -s expected.txt readback.txt || fail "the firmware read the table exactly: nothing wrapped"
    # Show the first degree the firmware reads wrongly, and how its step came out.
    paste -d ' ' expected.txt readback.txt | awk '
        $1 == "crc" { exit }
        $2 != $5 || $3 != $6 {
            column = $2 != $5 ? 2 : 3
            printf "-- at %d degrees the engine has %d mV, the firmware reads %d mV", $1, $column, $(column + 3)
            if (NR > 1) printf " (a step of %d read as %d)", $column - previous[column], $(column + 3) - previous[column + 3]
            printf "\n"
            exit
        }
        { for (i = 2; i <= 6; ++i) previous[i] = $i }'
    ;;
overflow)
    header usertcdata.h || { cat header.err >&2; fail "vorlix-header refused the table"; }
    grep -q 'int8_t' header.err || fail "vorlix-header gave no warning"
    rc=0
    "$AVR_GCC" "${cflags_warn[@]}" -I. "${sources[@]}" -o fw.elf 2> cc.err || rc=$?
    [ $rc -eq 0 ] || { cat cc.err >&2; fail "avr-gcc -Wall refused it"; }
    grep -q 'overflow' cc.err || { cat cc.err >&2; fail "avr-gcc -Wall gave no overflow warning"; }
    note "avr-gcc -Wall only warns: $(grep -m 1 'overflow' cc.err | sed 's/.*warning: //')"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
