// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: names as the wide API takes them, and what a name stands for.
#pragma once
#ifdef _WIN32

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// The system's words for a Windows error code, as UTF-8 without the closing full stop.
inline std::string WindowsErrorText(DWORD code) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (text == nullptr) return "Windows error " + std::to_string(code);
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string words(std::size_t(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, words.data(), size, nullptr, nullptr);
    LocalFree(text);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' || words.back() == '.'))
        words.pop_back();
    return words;
}

// The words for a Windows error. The C library turns many Windows errors into one errno
// (EACCES stands for "access denied" and for "another program holds the file" alike): where
// errno's words say what the error says (not found, access denied, exists, disk full), they
// are used, as on Linux and in the tool's other messages; for any other error, the system's own.
inline std::string WindowsErrorWords(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
        return std::strerror(EACCES);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return std::strerror(EEXIST);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::strerror(ENOSPC);
    default:
        return WindowsErrorText(code);
    }
}

// The words for the errno of a C library call that just failed: those of the Windows error
// under it, which the library keeps in _doserrno (the caller clears it before the call), else
// errno's own.
inline std::string CrtErrorText(int error) {
    const unsigned long code = _doserrno;
    return code != 0 ? WindowsErrorWords(DWORD(code)) : std::strerror(error);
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
