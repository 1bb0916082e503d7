// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// For a profile of the start alone: ends the program as soon as its first frame has been
// painted and handed to the screen, so that a profiler counts the start and nothing after it.
#pragma once

// Once the application object exists.
void ExitAtFirstFrame();
