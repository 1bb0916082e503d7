// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "fileio/rescue_file.h"
#include "fileio/windows_path.h"

namespace vorlix {

namespace {

// A variable's value as UTF-8 (the narrow environment is in the ANSI code page), with the
// separators the rest of the names have.
std::string Environment(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    if (value == nullptr || *value == L'\0') return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, value, -1, nullptr, 0, nullptr, nullptr);
    std::string text(std::size_t(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, value, -1, text.data(), size, nullptr, nullptr);
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

}  // namespace

// Windows has no HOME nor /tmp: the user's own folder, then the user's temporary folder.
RescueFolders RescueFoldersFromEnvironment() {
    RescueFolders folders{Environment(L"USERPROFILE"), {}, Environment(L"TEMP")};
    if (folders.temporary.empty()) folders.temporary = Environment(L"TMP");
    return folders;
}

// Windows keeps no permission bits beyond read-only: the file is the user's own.
int CreateNewFile(const std::string& path, std::string_view bytes, unsigned /*mode*/) {
    const std::wstring name = windows::Wide(path);
    const int fd = _wopen(name.c_str(), _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
    if (fd < 0) return errno;
    int error = 0;
    while (error == 0 && !bytes.empty()) {
        const unsigned chunk = bytes.size() > (1u << 30) ? (1u << 30) : unsigned(bytes.size());
        const int done = _write(fd, bytes.data(), chunk);
        if (done <= 0) error = done < 0 ? errno : EIO;
        else bytes.remove_prefix(std::size_t(done));
    }
    if (error == 0 && _commit(fd) != 0) error = errno;
    if (_close(fd) != 0 && error == 0) error = errno;
    if (error != 0) _wunlink(name.c_str());
    return error;
}

unsigned PermissionsOf(const std::string& /*path*/, unsigned otherwise) { return otherwise; }

}  // namespace vorlix
