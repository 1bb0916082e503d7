// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
/* The charger's switch-on and switch-off thresholds for a temperature, read from the
   generated usertcdata.h. Only thresholds.c includes that header: it defines the tables. */
#ifndef THRESHOLDS_H
#define THRESHOLDS_H

#include <stdint.h>

#if defined(__cplusplus)
extern "C" {
#endif

/* Millivolts of the 12 V system for a temperature in degrees Celsius. Below the table's
   lowest temperature they are those of the lowest, above its highest those of the highest. */
uint16_t threshold_on_mv(int16_t celsius);
uint16_t threshold_off_mv(int16_t celsius);

/* The table's range in degrees Celsius. */
int16_t thresholds_lowest_celsius(void);
int16_t thresholds_highest_celsius(void);

#if defined(__cplusplus)
}
#endif

#endif
