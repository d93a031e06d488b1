# vantrel_library(NAME <target> [DEPS <targets...>] [PKG <pkg-config modules...>])
# One static library of every .cpp in the calling folder (not below it).
function(vantrel_library)
    cmake_parse_arguments(ARG "" "NAME" "DEPS;PKG" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS} Threads::Threads)
    foreach(pkg IN LISTS ARG_PKG)
        string(MAKE_C_IDENTIFIER ${pkg} id)
        pkg_check_modules(PKG_${id} REQUIRED IMPORTED_TARGET ${pkg})
        target_link_libraries(${ARG_NAME} PUBLIC PkgConfig::PKG_${id})
    endforeach()
endfunction()

# vantrel_test(NAME <binary> [SOURCES <files...>] [DEPS <targets...>])
# One GoogleTest binary; without SOURCES it takes every .cpp in the calling folder.
function(vantrel_test)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_include_directories(${ARG_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} vantrel_testsupport GTest::gtest GTest::gmock)
    set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_suites.cmake)
    add_custom_command(TARGET ${ARG_NAME} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${ARG_NAME}> -D TEST_NAME=${ARG_NAME}
            -D CTEST_FILE=${ctest_file} -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -D TEST_ENVIRONMENT=VANTREL_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/ListTestSuites.cmake
        BYPRODUCTS ${ctest_file}
        VERBATIM)
    # ctest reads the entries once the binary is built; before that it names the binary as not built.
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_include.cmake)
    file(WRITE ${include_file}
        "if(EXISTS [==[${ctest_file}]==])\n"
        "    include([==[${ctest_file}]==])\n"
        "else()\n"
        "    add_test([==[${ARG_NAME}_NOT_BUILT]==] [==[${ARG_NAME}_NOT_BUILT]==])\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
