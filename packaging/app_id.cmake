# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The application's ID (reverse DNS): the desktop entry's and the AppStream file's names, the
# icon's installed name and the running window's desktop file name. Read by the packaging, the
# window program and the package's test.
set(VORLIX_APP_ID org.vorlix.Vorlix)
