// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/comparison.h"

#include <utility>

Comparison::Comparison(const vorlix::CorrectionTable& table, QObject* parent) : QObject(parent), table_(table) {}

void Comparison::Start(vorlix::FirmwareThresholds reference) {
    reference_ = std::move(reference);
    Follow();
}

void Comparison::Stop() {
    reference_.reset();
    Follow();
}

// The current table is NEW, the reference OLD; a table in error compares with nothing.
void Comparison::Follow() {
    if (reference_ && table_.ErrorLine == 0)
        outcome_ = vorlix::CompareThresholds(*reference_, vorlix::FirmwareReading(table_));
    else
        outcome_.reset();
    emit Changed();
}
