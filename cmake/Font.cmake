# Text is drawn with DejaVu Sans. The atlas bakes printable ASCII and Latin-1 only, so
# the font is cut to those characters at build time: the same atlas from a fraction
# of the file, which the web build downloads.
find_file(DECKHANDS_FONT_FILE DejaVuSans.ttf
    PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu /usr/share/fonts/TTF
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_program(PYFTSUBSET pyftsubset NO_CMAKE_FIND_ROOT_PATH)

set(DECKHANDS_FONT_SUBSET "")
if(DECKHANDS_FONT_FILE AND PYFTSUBSET)
    set(DECKHANDS_FONT_SUBSET ${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf)
    add_custom_command(OUTPUT ${DECKHANDS_FONT_SUBSET}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
        COMMAND ${PYFTSUBSET} ${DECKHANDS_FONT_FILE} --output-file=${DECKHANDS_FONT_SUBSET}
            --unicodes=U+0020-007E,U+00A0-00FF --layout-features=kern --no-hinting --name-IDs=
        DEPENDS ${DECKHANDS_FONT_FILE}
        COMMENT "Cutting the font to the characters the text atlas bakes")
    add_custom_target(deckhands_font_subset DEPENDS ${DECKHANDS_FONT_SUBSET})
endif()

if(EMSCRIPTEN)
    if(NOT DECKHANDS_FONT_SUBSET)
        message(FATAL_ERROR "the web build needs DejaVuSans.ttf and pyftsubset (Debian: fonts-dejavu-core, "
            "python3-fonttools): run scripts/install-deps")
    endif()
    # Where the packed file system holds it.
    set(DECKHANDS_RUNTIME_FONT /font/DejaVuSans.ttf)
elseif(DECKHANDS_FONT_FILE)
    set(DECKHANDS_RUNTIME_FONT ${DECKHANDS_FONT_FILE})
else()
    message(WARNING "DejaVuSans.ttf not found (Debian: fonts-dejavu-core): text will not be drawn")
    set(DECKHANDS_RUNTIME_FONT "")
endif()
