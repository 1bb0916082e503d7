// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A comparison of the table with another table or header: the reference, as the firmware reads
// it, and the outcome for the table as it now stands. Kept only while the program runs.
#pragma once

#include <QObject>
#include <optional>

#include "engine/compare.h"
#include "engine/correction_table.h"

class Comparison : public QObject {
    Q_OBJECT

public:
    // The table compared, which every recompute writes.
    Comparison(const vorlix::CorrectionTable& table, QObject* parent);

    const std::optional<vorlix::FirmwareThresholds>& Reference() const { return reference_; }
    // The table against the reference; none without a reference or while the table is in error.
    const std::optional<vorlix::Comparison>& Outcome() const { return outcome_; }

    void Start(vorlix::FirmwareThresholds reference);
    void Stop();
    // The table changed: the outcome follows it.
    void Follow();

signals:
    // After every Start, Stop and Follow.
    void Changed();

private:
    const vorlix::CorrectionTable& table_;
    std::optional<vorlix::FirmwareThresholds> reference_;
    std::optional<vorlix::Comparison> outcome_;
};
