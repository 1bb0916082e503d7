// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The status line below the editors: why the table fails, what the firmware will not like, or
// how the table compares with its reference; for a few seconds after a command, what that
// command just did.
#pragma once

#include <QLabel>
#include <string_view>

#include "engine/compare.h"
#include "engine/recompute.h"

class StatusFlash;

class StatusLine : public QLabel {
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent);

    // The lasting text after a recompute. `reason` is the words about the line the input's
    // margin marks; `head` the input's first bytes, which tell a byte-order mark or UTF-16.
    void Show(const vorlix::RecomputeResult& result, std::string_view reason,
              const vorlix::Comparison* comparison, std::string_view head);
    // What a command just did, for a few seconds.
    void Flash(const QString& text);
    bool Flashing() const;

private:
    StatusFlash* flash_;
};
