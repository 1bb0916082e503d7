/* SPDX-FileCopyrightText: 2026 Vorlix developers */
/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Reads every degree's switch-on and switch-off threshold through the firmware example's
   module, from one degree below the table to one above it, and leaves them where a debugger
   can read them: the ATtiny13 has 64 bytes of RAM, so one degree at a time (at the breakpoint
   on degree_done) and a CRC-16 of all of them at the end (at the breakpoint on finished). */
#include <stdint.h>

#include "thresholds.h"

#include <avr/interrupt.h>
#include <avr/sleep.h>
#include <util/crc16.h>

volatile int16_t seen_temp;
volatile uint16_t seen_on;
volatile uint16_t seen_off;
volatile uint16_t result;
volatile uint8_t done;

/* Empty, but kept out of line: the debugger stops on them. */
__attribute__((noinline)) void degree_done(void) { __asm__ __volatile__(""); }
__attribute__((noinline)) void finished(void) { __asm__ __volatile__(""); }

static uint16_t crc_word(uint16_t crc, uint16_t word) {
    crc = _crc16_update(crc, (uint8_t)(word & 0xFF));
    return _crc16_update(crc, (uint8_t)(word >> 8));
}

int main(void) {
    uint16_t crc = 0xFFFF;
    const int16_t last = (int16_t)(thresholds_highest_celsius() + 1);
    for (int16_t celsius = (int16_t)(thresholds_lowest_celsius() - 1); celsius <= last; ++celsius) {
        const uint16_t on = threshold_on_mv(celsius);
        const uint16_t off = threshold_off_mv(celsius);
        crc = crc_word(crc_word(crc, on), off);
        seen_temp = celsius;
        seen_on = on;
        seen_off = off;
        degree_done();
    }
    result = crc;
    done = 1;
    finished();
    /* With interrupts off, sleep never ends: simavr takes that as the end of the run. */
    cli();
    sleep_enable();
    sleep_cpu();
    return 0;
}
