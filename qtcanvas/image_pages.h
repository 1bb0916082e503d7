// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's memory: pages of data that lies in the program's own image, read once and
// needed again only in part, handed back to the file they came from, to be read in again when
// next touched. One file per platform (image_pages_posix.cpp, image_pages_win32.cpp).
#pragma once

#include <cstddef>

// `data` must lie in the program's read-only image (never on the heap: pages of the heap handed
// back would come back as zeros). The whole pages inside [data, data + size) go back; what is
// there stays as it was.
void ReleaseImagePages(const void* data, std::size_t size);
