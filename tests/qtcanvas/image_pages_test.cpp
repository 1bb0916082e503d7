// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The faces' pages handed back after their registration: only whole pages inside the range go,
// what the mapping holds reads the same afterwards (from the file), and the pages at either end,
// which may hold other data of the image, stay in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "qtcanvas/image_pages.h"

namespace {

// Whether the page holding `address` is in this process's memory: 1 or 0, or -1 where the
// kernel does not say (no /proc).
int Present(const void* address) {
    std::FILE* map = std::fopen("/proc/self/pagemap", "rb");
    if (map == nullptr) return -1;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::uint64_t entry = 0;
    const bool read = std::fseek(map, static_cast<long>(reinterpret_cast<std::uintptr_t>(address) / page * 8), SEEK_SET) == 0 &&
                      std::fread(&entry, sizeof entry, 1, map) == 1;
    std::fclose(map);
    return read ? static_cast<int>(entry >> 63) : -1;
}

TEST(ImagePages, WholePagesInsideGoBackAndReadTheSame) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size = 8 * page;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath(QStringLiteral("image")).toStdString();
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / page);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), size), static_cast<ssize_t>(size));
    // Read-only and private, as the program's image is mapped.
    void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    ASSERT_NE(mapping, MAP_FAILED);
    const auto* image = static_cast<const unsigned char*>(mapping);
    for (std::size_t i = 0; i < size; i += page) (void)*static_cast<const volatile unsigned char*>(image + i);  // read in

    // From the middle of page 1 to the middle of page 6: pages 2 to 5 go back.
    ReleaseImagePages(image + page + page / 2, 5 * page);
    if (Present(image) >= 0) {
        for (std::size_t p = 0; p < 8; ++p)
            EXPECT_EQ(Present(image + p * page), p >= 2 && p <= 5 ? 0 : 1) << "page " << p;
    }
    EXPECT_EQ(std::vector<unsigned char>(image, image + size), bytes);

    // Less than a page, and a range inside one page: nothing goes.
    ReleaseImagePages(image + 10, page - 20);
    ReleaseImagePages(image + page + 1, page);
    if (Present(image) >= 0) {
        EXPECT_EQ(Present(image), 1);
        EXPECT_EQ(Present(image + page), 1);
    }
    munmap(mapping, size);
}

}  // namespace
