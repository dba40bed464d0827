#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dh {

// Text resources packaged with the app: the files of the assets folder. The folder is
// the one given to SetResourceRoot, else `assets` next to the executable, else the
// source tree's assets folder.
// `name` is a path relative to that folder, such as "catalogue.json" or
// "islands/first.json": no leading '/', no '\\' or NUL, and no part that is empty or
// starts with a dot (so no "." or ".."). Other names, and missing or unreadable
// resources, give none with a log line.
std::optional<std::string> LoadTextResource(std::string_view name);

// Overrides the folder search (tests); an empty path restores it.
void SetResourceRoot(const std::filesystem::path& dir);

} // namespace dh
