# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# arm64 Linux from Debian's cross tools (crossbuild-essential-arm64) and the :arm64 -dev
# packages installed beside the machine's own; CTest runs the tests in qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# Without -L: qemu's own search for the cross loader's libraries would meet libc6:arm64's libc,
# and the Qt tests then hang at their first thread. The binaries' own loader path serves.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
# Qt's code generators (moc, rcc, uic) are the machine's own.
set(QT_HOST_PATH /usr)
