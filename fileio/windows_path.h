// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: names as the wide API takes them, and what a name stands for.
#pragma once
#ifdef _WIN32

#include <windows.h>

#include <string>

namespace vorlix::windows {

// Names come as UTF-8 from the window; the tool's arguments are in the ANSI code page.
inline std::wstring Wide(const std::string& path) {
    for (const UINT page : {UINT(CP_UTF8), UINT(CP_ACP)}) {
        const DWORD flags = page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
        const int size = MultiByteToWideChar(page, flags, path.data(), int(path.size()), nullptr, 0);
        if (size <= 0 && !path.empty()) continue;
        std::wstring wide(std::size_t(size), L'\0');
        MultiByteToWideChar(page, flags, path.data(), int(path.size()), wide.data(), size);
        return wide;
    }
    return {};
}

enum class Kind { Missing, Regular, Directory, Other, Unknown };

// Asks the handle rather than the name: NUL, CON and pipes are devices however they are named.
inline Kind KindOf(const std::wstring& path, bool* readOnly = nullptr) {
    HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Kind::Missing : Kind::Unknown;
    }
    Kind kind = Kind::Other;
    if (GetFileType(handle) == FILE_TYPE_DISK) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(handle, &info)) {
            kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Directory : Kind::Regular;
            if (readOnly) *readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
        }
    }
    CloseHandle(handle);
    return kind;
}

}  // namespace vorlix::windows

#endif
