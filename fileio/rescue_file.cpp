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

}  // namespace

std::vector<RescuePlace> RescuePlaces(const std::string& table, const RescueFolders& folders) {
    std::vector<RescuePlace> places;
    const std::string name = table.empty() ? std::string("vorlix-untitled") : FileName(table);
    if (!table.empty()) places.push_back({table, PermissionsOf(table, kPrivate)});
    for (const std::string* folder : {&folders.home, &folders.runtime, &folders.temporary})
        if (!folder->empty()) places.push_back({Join(*folder, name), kPrivate});
    return places;
}

std::string WriteRescueFile(const std::vector<RescuePlace>& places, std::string_view bytes) {
    for (const RescuePlace& place : places) {
        for (int number = 0; number < kNumbers; ++number) {
            const std::string path =
                number == 0 ? place.base + ".save" : place.base + "." + std::to_string(number) + ".save";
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
