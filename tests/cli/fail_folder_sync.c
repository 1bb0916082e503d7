/* SPDX-FileCopyrightText: 2026 Vorlix developers */
/* SPDX-License-Identifier: GPL-3.0-or-later */
// Preloaded into a started tool (LD_PRELOAD), this fsync stands in for the C library's: a
// folder's sync fails with EIO, as on a disk that fails just after the rename, and every other
// sync goes through.
#define _GNU_SOURCE
#include <errno.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

int fsync(int fd) {
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EIO;
        return -1;
    }
    return (int)syscall(SYS_fsync, fd);
}
