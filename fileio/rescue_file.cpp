// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileio/rescue_file.h"

#include <cerrno>
#include <cstdlib>

namespace vorlix {

namespace {

constexpr unsigned kPrivate = 0600;
constexpr int kNumbers = 1000;  // NAME.save, NAME.1.save … NAME.999.save

std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The longest file name the systems take (NAME_MAX on Linux, a component on Windows), in bytes.
constexpr std::size_t kLongestName = 255;

// `base` + `ending`, its file name cut short where it would be too long (a table of 251 to 255
// bytes has no room for ".save"): the rescue is found beside the table by its beginning. The
// cut keeps whole UTF-8 characters.
std::string RescueName(const std::string& base, const std::string& ending) {
    const std::size_t slash = base.find_last_of('/');
    const std::size_t leaf = slash == std::string::npos ? 0 : slash + 1;
    if (base.size() - leaf + ending.size() <= kLongestName) return base + ending;
    std::size_t end = leaf + (kLongestName - ending.size());
    while (end > leaf && (static_cast<unsigned char>(base[end]) & 0xC0) == 0x80) --end;
    return base.substr(0, end) + ending;
}

}  // namespace

std::vector<RescuePlace> RescuePlaces(const std::string& table, const RescueFolders& folders) {
    std::vector<RescuePlace> places;
    const std::string name = table.empty() ? std::string("vorlix-untitled") : FileName(table);
    // Its owner can always read the rescue, whatever was done to the table's mode meanwhile.
    if (!table.empty()) places.push_back({table, PermissionsOf(table, kPrivate) | kPrivate});
    for (const std::string* folder : {&folders.home, &folders.runtime, &folders.temporary})
        if (!folder->empty()) places.push_back({Join(*folder, name), kPrivate});
    return places;
}

std::string WriteRescueFile(const std::vector<RescuePlace>& places, std::string_view bytes) {
    for (const RescuePlace& place : places) {
        for (int number = 0; number < kNumbers; ++number) {
            const std::string path = RescueName(place.base, number == 0 ? ".save" : "." + std::to_string(number) + ".save");
            const int error = CreateNewFile(path, bytes, place.mode);
            if (error == 0) return path;
            if (error != EEXIST) break;  // this folder will not do: try the next
        }
    }
    return {};
}

bool WriteRescueToStream(std::FILE* stream, std::string_view bytes) {
    const bool written = std::fwrite(kRescueBegin.data(), 1, kRescueBegin.size(), stream) == kRescueBegin.size() &&
                         std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
                         std::fputc('\n', stream) != EOF &&
                         std::fwrite(kRescueEnd.data(), 1, kRescueEnd.size(), stream) == kRescueEnd.size();
    return std::fflush(stream) == 0 && written;
}

}  // namespace vorlix
