/* SPDX-FileCopyrightText: 2026 Vorlix developers */
/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Where the thresholds go: the charger's own code measures the battery's temperature and
   hands it in here; the charge control compares the battery voltage with the two results.
   The volatile variables stand in for that code. */
#include <stdint.h>

#include "thresholds.h"

volatile int16_t battery_celsius = 25;
volatile uint16_t switch_on_mv;
volatile uint16_t switch_off_mv;

int main(void) {
    for (;;) {
        const int16_t celsius = battery_celsius;
        switch_on_mv = threshold_on_mv(celsius);
        switch_off_mv = threshold_off_mv(celsius);
    }
}
