/*
 * Points the DataFolder root at a randomly named directory under the system's temporary path and
 * deletes that directory on destruction.
 */
#pragma once

#include "engine/storage/DataFolder.h"

#include <filesystem>
#include <random>
#include <string>

namespace dh {

// A fresh, empty data folder for one test, removed afterwards.
class TempDataFolder {
public:
    TempDataFolder() {
        std::random_device seed;
        path = std::filesystem::temp_directory_path() /
               ("deckhands-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        DataFolder::SetRoot(path);
    }
    ~TempDataFolder() {
        // With an error code remove_all reports file system errors instead of throwing, which
        // would terminate inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

} // namespace dh
