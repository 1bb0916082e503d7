// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "qtcanvas/image_pages.h"

void ReleaseImagePages(const void* data, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + page - 1) / page * page, last = (begin + size) / page * page;
    if (last <= first) return;
    // A private mapping of the file, never written: its pages are read in again from the file.
    (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}
