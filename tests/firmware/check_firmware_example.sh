#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The firmware example as a user runs it, in a copy of examples/firmware: `make check` on the
# committed header, `make` (avr-gcc -mmcu=attiny13 -Os -Wall -Werror) and the flash it takes,
# then a change of the table, which `make check` must catch and `make` must carry into the
# header.
#
# The tools come from the environment (FIRMWARE_EXAMPLE, VORLIX_HEADER, MAKE, AVR_GCC,
# AVR_SIZE); the work happens in the current directory.
set -euo pipefail

flash_bytes=1024
room=512  # what the example must leave of the flash for the charger's own code

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "-- $*"; }
run_make() { "$MAKE" --no-print-directory VORLIX_HEADER="$VORLIX_HEADER" CC="$AVR_GCC" SIZE="$AVR_SIZE" "$@"; }

rm -rf example
cp -R "$FIRMWARE_EXAMPLE" example
cd example
rm -f firmware.elf

run_make check > check.log 2>&1 || { cat check.log >&2; fail "make check: the committed usertcdata.h is not what table.txt gives"; }
note "make check: the committed usertcdata.h is what table.txt gives"

# The copy's times say nothing; the header is current, so build with it as it stands.
touch usertcdata.h
run_make > make.log 2>&1 || { cat make.log >&2; fail "make failed"; }
cat make.log
grep -q -- '-mmcu=attiny13 -Os .*-Wall -Werror' make.log || fail "make did not build with -mmcu=attiny13 -Os -Wall -Werror"
! grep -q -- '--strict table.txt -o usertcdata.h' make.log || fail "make wrote a header that was current"
text=$("$AVR_SIZE" -A firmware.elf | awk '$1 == ".text" { print $2 }')
data=$("$AVR_SIZE" -A firmware.elf | awk '$1 == ".data" { print $2 }')
used=$((text + data))
note "flash: $used of $flash_bytes bytes"
[ "$used" -le $((flash_bytes - room)) ] || fail "the example leaves less than $room bytes of the flash"

# A table that is only touched: the header's rule runs, leaves it as it is, and nothing after
# it is built again.
header_before=$(stat -c '%i %y' usertcdata.h)
elf_before=$(stat -c '%i %y' firmware.elf)
sleep 1.1
touch table.txt
run_make > make.log 2>&1 || { cat make.log >&2; fail "make failed after touching the table"; }
grep -q -- '--if-changed' make.log || { cat make.log >&2; fail "make did not run the header's rule for a touched table"; }
[ "$(stat -c '%i %y' usertcdata.h)" = "$header_before" ] || fail "a touched table rewrote usertcdata.h"
[ "$(stat -c '%i %y' firmware.elf)" = "$elf_before" ] || { cat make.log >&2; fail "a touched table rebuilt firmware.elf"; }
note "make after touching table.txt: usertcdata.h and firmware.elf left as they are"

# A changed table: the committed header is stale until make writes it again.
sed -i 's/13\.800/13.900/' table.txt
cmp -s table.txt "$FIRMWARE_EXAMPLE/table.txt" && fail "the table did not change"
touch -d '2000-01-01' usertcdata.h
rc=0
run_make check > check.log 2>&1 || rc=$?
[ $rc -ne 0 ] && grep -q 'differs from the header' check.log || { cat check.log >&2; fail "make check passed a stale header"; }
note "make check after a change of table.txt: $(grep -m 1 'differs' check.log)"
run_make > make.log 2>&1 || { cat make.log >&2; fail "make failed after the change"; }
grep -q -- '--strict table.txt -o usertcdata.h' make.log || { cat make.log >&2; fail "make did not write the header again"; }
[ "$(stat -c '%i %y' usertcdata.h)" != "$header_before" ] || fail "a changed table left usertcdata.h as it was"
grep -q -- '-mmcu=attiny13' make.log || { cat make.log >&2; fail "a changed table did not rebuild firmware.elf"; }
run_make check > check.log 2>&1 || { cat check.log >&2; fail "make check failed after make"; }
note "make wrote usertcdata.h again and make check passes"
