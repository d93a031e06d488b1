# The program's own pictures and sounds, made from their sources in resources/ into the folders the
# programs read beside them: bin/resources (icons/<number>.png, bitmaps/<number>.bmp) and bin/sounds.
# Every icon is an SVG rendered at its own size; a bitmap is one of the icons laid over the colour of the
# place it is drawn on (resources/bitmaps/from-icons.txt), or a bitmap file kept as it is.

find_program(VANTREL_RSVG_CONVERT rsvg-convert)
if(NOT VANTREL_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert (Debian librsvg2-bin) renders the icons; tools/install-deps installs it")
endif()

set(vantrel_resource_dir ${CMAKE_BINARY_DIR}/bin/resources)
set(vantrel_sound_dir ${CMAKE_BINARY_DIR}/bin/sounds)
set(delivered_outputs)

file(GLOB icon_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/icons/*.svg)
foreach(svg IN LISTS icon_sources)
    get_filename_component(number ${svg} NAME_WE)
    set(png ${vantrel_resource_dir}/icons/${number}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${vantrel_resource_dir}/icons
        COMMAND ${VANTREL_RSVG_CONVERT} --format=png --output=${png} ${svg}
        DEPENDS ${svg}
        COMMENT "Rendering icon ${number}"
        VERBATIM)
    list(APPEND delivered_outputs ${png})
endforeach()

# Kept bitmap files.
file(GLOB bitmap_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/bitmaps/*.bmp)
foreach(bmp IN LISTS bitmap_files)
    get_filename_component(name ${bmp} NAME)
    set(copy ${vantrel_resource_dir}/bitmaps/${name})
    add_custom_command(OUTPUT ${copy}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${vantrel_resource_dir}/bitmaps
        COMMAND ${CMAKE_COMMAND} -E copy ${bmp} ${copy}
        DEPENDS ${bmp}
        VERBATIM)
    list(APPEND delivered_outputs ${copy})
endforeach()

# Bitmaps made from icons: one "number RRGGBB" a line.
add_executable(png_to_bitmap ${CMAKE_SOURCE_DIR}/resources/bitmaps/PngToBitmap.cpp)
pkg_check_modules(DELIVERED_CAIRO REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(png_to_bitmap PRIVATE PkgConfig::DELIVERED_CAIRO)
set(bitmap_list ${CMAKE_SOURCE_DIR}/resources/bitmaps/from-icons.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${bitmap_list})
file(STRINGS ${bitmap_list} bitmap_rows REGEX "^[0-9]+ [0-9A-Fa-f]+$")
foreach(row IN LISTS bitmap_rows)
    string(REPLACE " " ";" fields ${row})
    list(GET fields 0 number)
    list(GET fields 1 background)
    set(png ${vantrel_resource_dir}/icons/${number}.png)
    set(bmp ${vantrel_resource_dir}/bitmaps/${number}.bmp)
    add_custom_command(OUTPUT ${bmp}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${vantrel_resource_dir}/bitmaps
        COMMAND png_to_bitmap ${png} ${background} ${bmp}
        DEPENDS ${png} png_to_bitmap
        COMMENT "Making bitmap ${number}"
        VERBATIM)
    list(APPEND delivered_outputs ${bmp})
endforeach()

# The three sounds.
add_executable(make_sounds ${CMAKE_SOURCE_DIR}/resources/sounds/MakeSounds.cpp)
set(sound_files ${vantrel_sound_dir}/Press.wav ${vantrel_sound_dir}/TestComplete.wav
    ${vantrel_sound_dir}/TestFail.wav)
add_custom_command(OUTPUT ${sound_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${vantrel_sound_dir}
    COMMAND make_sounds ${vantrel_sound_dir}
    DEPENDS make_sounds
    COMMENT "Making the sounds"
    VERBATIM)
list(APPEND delivered_outputs ${sound_files})

add_custom_target(vantrel_delivered_data ALL DEPENDS ${delivered_outputs})
# Every program and test that can show a picture links the operating-system layer: it is built after
# the pictures, so the resource folder beside it is whole whenever it exists.
add_dependencies(vantrel_os vantrel_delivered_data)

# The contact sheet of every picture, for review (tools/contact-sheet); built only when asked for.
add_executable(contact_sheet EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/contact-sheet.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/PictureNumbers.cpp)
target_include_directories(contact_sheet PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_compile_definitions(contact_sheet PRIVATE VANTREL_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
target_link_libraries(contact_sheet PRIVATE PkgConfig::DELIVERED_CAIRO)
