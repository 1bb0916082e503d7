// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtcanvas/image_pages.h"

// Not done here: the pages stay until the system trims the working set as memory grows short.
void ReleaseImagePages(const void*, std::size_t) {}
