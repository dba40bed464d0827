# Libraries of the host's Debian packages, found the usual way.
find_package(nlohmann_json 3 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
add_library(deckhands_stb INTERFACE)
target_link_libraries(deckhands_stb INTERFACE PkgConfig::STB)
