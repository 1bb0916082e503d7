// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileio/table_file.h"

#include <cerrno>
#include <cstring>

#include "fileio/safe_write.h"
#include "fileio/table_file_system.h"

namespace vorlix {

namespace {

using namespace table_file;

TableFile Failed(ReadFailure failure, int error) {
    TableFile file;
    file.failure = failure;
    file.error = error;
    if (error != 0) file.cause = ErrorText(error);
    return file;
}

// Reads at most one byte past the bound, so that growing or endless input stops there.
TableFile ReadBounded(int descriptor) {
    TableFile file;
    char buffer[65536];
    for (;;) {
        const long long got = ReadSome(descriptor, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Failed(ReadFailure::Read, errno);
        }
        if (got == 0) break;
        file.bytes.append(buffer, static_cast<std::size_t>(got));
        if (file.bytes.size() > kMaxTableBytes) {
            TableFile big = Failed(ReadFailure::TooBig, 0);
            return big;
        }
    }
    return file;
}

}  // namespace

TableFile ReadTableFile(const std::string& path) {
    if (NamesOtherThanAFile(path)) return Failed(ReadFailure::NotRegular, 0);
    Info info;
    if (StatPath(path, info) != 0) return Failed(ReadFailure::Open, errno);
    if (!info.regular) return Failed(ReadFailure::NotRegular, 0);
    if (info.size > kMaxTableBytes) {
        TableFile big = Failed(ReadFailure::TooBig, 0);
        big.size = info.size;
        return big;
    }
    const int descriptor = OpenForReading(path);
    if (descriptor < 0) return Failed(ReadFailure::Open, errno);
    TableFile file;
    if (StatDescriptor(descriptor, info) != 0) {
        file = Failed(ReadFailure::Open, errno);
    } else if (!info.regular) {
        file = Failed(ReadFailure::NotRegular, 0);  // swapped after the first look
    } else {
        MakeBlocking(descriptor);
        file = ReadBounded(descriptor);
    }
    Close(descriptor);
    return file;
}

TableFile ReadTableStream(int descriptor) {
    Info info;
    if (StatDescriptor(descriptor, info) == 0 && info.regular) {
        // A redirected file: its size tells at once, and whatever lies before the offset is not ours.
        const std::uint64_t size = info.size;
        if (size > kMaxTableBytes) {
            TableFile big = Failed(ReadFailure::TooBig, 0);
            big.size = size;
            return big;
        }
    }
    return ReadBounded(descriptor);
}

std::string SizeText(std::uint64_t bytes) {
    constexpr std::uint64_t kKilo = 1024, kMega = 1024 * 1024;
    if (bytes < 10 * kKilo) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    if (bytes < 10 * kMega) return std::to_string((bytes + kKilo - 1) / kKilo) + " KB";
    return std::to_string((bytes + kMega / 2) / kMega) + " MB";
}

std::string RefusalText(std::string_view name, const TableFile& file) {
    const std::string quoted(name);
    switch (file.failure) {
    case ReadFailure::None:
        return {};
    case ReadFailure::Open:
    case ReadFailure::Read:
        return "cannot read " + quoted + ": " + file.cause;
    case ReadFailure::NotRegular:
        return quoted + " is not a regular file";
    case ReadFailure::TooBig:
        if (file.size == 0) return quoted + " is more than " + std::to_string(kMaxTableBytes / (1024 * 1024)) +
                                       " MiB; a table is at most a few KB";
        return quoted + " is " + SizeText(file.size) + "; a table is at most a few KB";
    }
    return {};
}

TextForm DetectTextForm(std::string_view bytes) {
    auto at = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : -1; };
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return TextForm::Utf8WithBom;
    // UTF-32's marks first: FF FE 00 00 also starts like UTF-16's.
    if ((at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) ||
        (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF))
        return TextForm::Utf32;
    if ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF)) return TextForm::Utf16;
    // Without a mark, the NULs give it away: a table's first character is never NUL.
    if (bytes.size() >= 4 && ((at(0) != 0 && at(1) == 0 && at(2) == 0 && at(3) == 0) ||
                              (at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) != 0)))
        return TextForm::Utf32;
    if (bytes.size() >= 2 && ((at(0) != 0 && at(1) == 0) || (at(0) == 0 && at(1) != 0))) return TextForm::Utf16;
    return TextForm::Plain;
}

std::string_view TextFormReason(TextForm form) {
    switch (form) {
    case TextForm::Plain:
        return {};
    case TextForm::Utf8WithBom:
        return "the file starts with a UTF-8 byte-order mark: save it as plain ANSI/ASCII text";
    case TextForm::Utf16:
        return "the file is UTF-16 text: save it as plain ANSI/ASCII text";
    case TextForm::Utf32:
        return "the file is UTF-32 text: save it as plain ANSI/ASCII text";
    }
    return {};
}

std::string_view TableErrorReason(std::string_view bytes, std::size_t errorLine, std::string_view reason) {
    const std::string_view form = TextFormReason(DetectTextForm(bytes));
    return form.empty() || errorLine != 1 ? reason : form;
}

}  // namespace vorlix
