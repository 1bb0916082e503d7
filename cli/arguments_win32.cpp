// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/arguments.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

namespace vorlix::cli {

void UseBinaryStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

// The arguments as the system holds them, in UTF-8: the ANSI code page that argv comes in
// cannot spell every file name.
std::vector<std::string> CommandLine(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string& argument = arguments.emplace_back(size > 0 ? std::size_t(size - 1) : 0, '\0');
        if (size > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), size, nullptr, nullptr);
    }
    LocalFree(wide);
    return arguments;
}

namespace {

// Latin-1's bytes are the first 256 characters.
std::wstring Characters(std::string_view bytes, Encoding encoding) {
    if (encoding == Encoding::Latin1) {
        std::wstring text;
        text.reserve(bytes.size());
        for (const char c : bytes) text += wchar_t(static_cast<unsigned char>(c));
        return text;
    }
    const int size = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring text(std::size_t(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), text.data(), size);
    return text;
}

}  // namespace

bool WriteStream(std::FILE* stream, std::string_view bytes, Encoding encoding) {
    HANDLE console = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || console == nullptr || !GetConsoleMode(console, &mode))
        return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    // What went through the C library before stands first.
    std::fflush(stream);
    const std::wstring text = Characters(bytes, encoding);
    for (std::size_t done = 0; done < text.size();) {
        // The console takes a limited amount at once.
        const DWORD chunk = DWORD(std::min<std::size_t>(text.size() - done, 8192));
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

}  // namespace vorlix::cli
