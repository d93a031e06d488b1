# Precompiled headers for every C++ library and program of three or more files (VANTREL_PCH=ON, the test
# build). Parsing the standard library's headers takes most of an unoptimised compile of a small file, and
# the test framework's headers alone about four seconds of each test file; a target parses them once.
# The optimised build (tools/build) leaves them out, so a file that forgets an include still fails there.
# Measured with g++ on 65 files of the window framework's and settings pages' tests and the windows library
# (no compiler cache): 634 s of CPU without, 544 s with these. The window framework's own heaviest headers
# (NimbralOSMain.h, OSMainAccess.h, NimbralOSDeviceContext.h, LayoutHost.h, ZendalLayoutEditBox.h) added
# to them made it 591 s: their header costs more to build than the files that include it save, as most of
# a large test file's time is code generation, so they stay out.
# A file that must not see them sets SKIP_PRECOMPILE_HEADERS on itself, with why.
set(vantrel_pch_standard
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstring> <functional> <map> <memory>
    <mutex> <optional> <string> <string_view> <utility> <vector>)
set(vantrel_pch_tests <gtest/gtest.h> <gmock/gmock.h>)

# Every target defined in dir and the folders below it.
function(vantrel_targets_below dir out)
    get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        vantrel_targets_below(${sub} below)
        list(APPEND found ${below})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

vantrel_targets_below(${CMAKE_SOURCE_DIR} vantrel_all_targets)
foreach(target IN LISTS vantrel_all_targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
        continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    # Building the header costs about as much as two small files save; in batches, a target of one or two
    # batches reads the headers only as often.
    set(fewest 3)
    if(CMAKE_UNITY_BUILD)
        math(EXPR fewest "2 * ${CMAKE_UNITY_BUILD_BATCH_SIZE} + 1")
    endif()
    if(count LESS fewest)
        continue()
    endif()
    set(headers ${vantrel_pch_standard})
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links MATCHES "GTest::")
        list(APPEND headers ${vantrel_pch_tests})
    endif()
    # The C files of a target (none so far) get none; a header's closing bracket would end the expression.
    list(TRANSFORM headers REPLACE "^<(.*)>$" "$<$<COMPILE_LANGUAGE:CXX>:<\\1$<ANGLE-R>>")
    target_precompile_headers(${target} PRIVATE ${headers})
endforeach()
