/* Rebuilds every degree's switch-on and switch-off threshold from the generated header, the
   way the charger's firmware does, and leaves them where a debugger can read them: the
   ATtiny13 has 64 bytes of RAM, so one degree at a time (at the breakpoint on degree_done)
   and a CRC-16 of all of them at the end (at the breakpoint on finished). */
/* The header must build with nothing before it but these two. */
#include <avr/pgmspace.h>
#include <stdint.h>

#include "usertcdata.h"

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
    uint16_t on = VBASE_ON;
    uint16_t off = VBASE_OFF;
    uint16_t crc = 0xFFFF;
    for (uint8_t k = 0; k < DATA_NO; ++k) {
        /* The sums wrap in 16 bits, as the firmware's own do. */
        on = (uint16_t)((int16_t)on + (int8_t)pgm_read_byte(&DV_ON_DATA[k]));
        off = (uint16_t)((int16_t)off + (int8_t)pgm_read_byte(&DV_OFF_DATA[k]));
        crc = crc_word(crc_word(crc, on), off);
        /* Entry k belongs to the degree MinTemp + 1 + k, and ZERO_OFFSET is -MinTemp. */
        seen_temp = (int16_t)(k + 1 - ZERO_OFFSET);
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
