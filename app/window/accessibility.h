// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears of the window: a name and a description for every control. The
// diagram's marked degree and the status line's changes are told by those controls themselves
// (app/platform/screen_reader.h).
#pragma once

class TfrmMain;

void NameControls(TfrmMain& window);
