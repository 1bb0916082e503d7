/* SPDX-FileCopyrightText: 2026 Vorlix developers */
/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The header needs nothing before it but these two. */
#include <avr/pgmspace.h>
#include <stdint.h>

#include "usertcdata.h"

#include "thresholds.h"

/* Degrees above the lowest temperature, held to the table's range. ZERO_OFFSET is minus the
   lowest temperature, and entry k of a table belongs to the degree k + 1 above it. */
static uint8_t degrees_above_lowest(int16_t celsius) {
    const int k = celsius + ZERO_OFFSET;
    if (k <= 0) return 0;
    if (k >= DATA_NO) return DATA_NO;
    return (uint8_t)k;
}

/* The base plus the first `degrees` differences, each read from flash; the sum wraps in
   16 bits. Adding and subtracting unsigned steps keeps that so whatever the width of int. */
static uint16_t threshold(uint16_t base, const int8_t *differences, uint8_t degrees) {
    uint16_t mv = base;
    for (uint8_t k = 0; k < degrees; ++k) {
        const int8_t step = (int8_t)pgm_read_byte(&differences[k]);
        if (step < 0) {
            mv = (uint16_t)(mv - (uint8_t)-step);
        } else {
            mv = (uint16_t)(mv + (uint8_t)step);
        }
    }
    return mv;
}

uint16_t threshold_on_mv(int16_t celsius) {
    return threshold(VBASE_ON, DV_ON_DATA, degrees_above_lowest(celsius));
}

uint16_t threshold_off_mv(int16_t celsius) {
    return threshold(VBASE_OFF, DV_OFF_DATA, degrees_above_lowest(celsius));
}

int16_t thresholds_lowest_celsius(void) { return (int16_t)-ZERO_OFFSET; }

int16_t thresholds_highest_celsius(void) { return (int16_t)(DATA_NO - ZERO_OFFSET); }
