// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a built program with its own folder, environment and redirected standard streams, and
// waits for its exit status: fork and exec here, CreateProcess on Windows, where there is no
// POSIX shell to do it. A cross build hands the emulator that runs the program (qemu-user) as
// the first word, since nothing machine-wide may run foreign binaries by itself.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vorlix::test {

inline unsigned long ProcessId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(::getpid());
#endif
}

// Splits as a shell would for the simple cases the tests write: words between blanks, 'single
// quotes' around a word with blanks, and "< file" (or "<file") for standard input.
struct CommandLine {
    std::vector<std::string> words;
    std::string input;  // empty: no input
};

inline CommandLine SplitCommandLine(std::string_view text) {
    CommandLine line;
    std::string word;
    bool inWord = false, quoted = false, redirect = false;
    auto finish = [&] {
        if (!inWord) return;
        if (redirect) line.input = word;
        else line.words.push_back(word);
        word.clear();
        inWord = redirect = false;
    };
    for (const char c : text) {
        if (quoted) {
            if (c == '\'') quoted = false;
            else word += c;
        } else if (c == '\'') {
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t') {
            finish();
        } else if (c == '<' && !inWord) {
            redirect = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    finish();
    return line;
}

#ifdef _WIN32

inline std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// The quoting that the C runtime's argument splitting undoes.
inline void AppendQuoted(std::wstring& line, const std::wstring& word) {
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

inline HANDLE OpenInherited(const std::filesystem::path& path, bool write) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

#endif

// Runs program (its words: an emulator, if any, then the program; empty words are left out) with
// the arguments, the environment of this process plus `variables` ("NAME=value"), in `folder`,
// standard output and error into the two files. Yields the exit status, -1 when it could not be
// started or did not exit normally.
inline int RunTool(const std::vector<std::string>& program, std::string_view arguments,
                   const std::vector<std::string>& variables, const std::filesystem::path& folder,
                   const std::filesystem::path& output, const std::filesystem::path& error) {
    CommandLine line = SplitCommandLine(arguments);
    std::vector<std::string> words;
    for (const auto& word : program)
        if (!word.empty()) words.push_back(word);
    words.insert(words.end(), line.words.begin(), line.words.end());
    const std::filesystem::path input = line.input.empty() ? std::filesystem::path() : folder / line.input;
#ifdef _WIN32
    std::wstring commandLine;
    for (const auto& word : words) {
        if (!commandLine.empty()) commandLine += L' ';
        AppendQuoted(commandLine, Wide(word));
    }
    // This process's environment with the variables set over it, sorted as Windows wants it.
    std::vector<std::wstring> environment;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) environment.emplace_back(entry);
        FreeEnvironmentStringsW(block);
    }
    for (const auto& variable : variables) {
        const std::wstring wide = Wide(variable);
        const std::wstring name = wide.substr(0, wide.find(L'=') + 1);
        std::erase_if(environment, [&](const std::wstring& entry) { return _wcsnicmp(entry.c_str(), name.c_str(), name.size()) == 0; });
        environment.push_back(wide);
    }
    std::sort(environment.begin(), environment.end(), [](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
    std::wstring block;
    for (const auto& entry : environment) block += entry + L'\0';
    block += L'\0';

    HANDLE in = input.empty() ? OpenInherited(L"NUL", false) : OpenInherited(input, false);
    HANDLE out = OpenInherited(output, true), err = OpenInherited(error, true);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::wstring application = std::filesystem::absolute(std::filesystem::path(Wide(words.front()))).wstring();
    const BOOL started = in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                         CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT, block.data(), folder.c_str(), &startup, &process);
    for (HANDLE handle : {in, out, err})
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (!started) return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return static_cast<int>(status);
#else
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        // Only async-signal-safe calls from here on, apart from setenv in the fresh child.
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        const int in = input.empty() ? ::open("/dev/null", O_RDONLY) : ::open(input.c_str(), O_RDONLY);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        for (const auto& variable : variables) ::putenv(const_cast<char*>(variable.c_str()));
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace vorlix::test
