// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What every start of the window needs once the application object exists, before any widget:
// the application's name, the bundled faces and the style. The program and the screenshot
// tool start the same way.
#pragma once

void SetUpApplication();
