# The web toolchain searches only its own system root, and /usr/include as a whole
# would put the host's C library in front of its own. The header-only libraries of
# the host's Debian packages are reached through a folder that links to them alone;
# stb's implementation is compiled in by the web front end.
set(DECKHANDS_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${DECKHANDS_HOST_HEADERS})
foreach(dir nlohmann stb)
    if(NOT EXISTS /usr/include/${dir})
        message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
    endif()
    file(CREATE_LINK /usr/include/${dir} ${DECKHANDS_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()

add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${DECKHANDS_HOST_HEADERS})
# The page catches no exceptions (the toolchain's default), so a throw ends the program
# either way; without them the library leaves out the messages it would build for one.
# Our code reads JSON without throwing: parsing checks, fields are tested before use.
target_compile_definitions(nlohmann_json INTERFACE JSON_NOEXCEPTION)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
add_library(deckhands_stb INTERFACE)
target_include_directories(deckhands_stb SYSTEM INTERFACE ${DECKHANDS_HOST_HEADERS}/stb)
