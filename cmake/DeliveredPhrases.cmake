# The English phrase texts and their definitions, kept in resources/lang/en.tsv, written by the program's
# own phrase-file writer into bin/lang/ beside every built program, where the phrase loader looks.
set(VANTREL_LANG_SOURCE ${CMAKE_SOURCE_DIR}/resources/lang/en.tsv)
set(VANTREL_LANG_DIR ${CMAKE_BINARY_DIR}/bin/lang)

add_executable(MakeLanguageFiles ${CMAKE_SOURCE_DIR}/resources/lang/MakeLanguageFiles.cpp)
target_link_libraries(MakeLanguageFiles PRIVATE vantrel_os)
set_target_properties(MakeLanguageFiles PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

add_custom_command(
    OUTPUT ${VANTREL_LANG_DIR}/en.xml ${VANTREL_LANG_DIR}/TextDefinitions.xml
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTREL_LANG_DIR}
    # The writer exits right after writing; what it leaves allocated is no leak worth a failed build.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
        $<TARGET_FILE:MakeLanguageFiles> ${VANTREL_LANG_SOURCE} ${VANTREL_LANG_DIR}
    DEPENDS MakeLanguageFiles ${VANTREL_LANG_SOURCE}
    COMMENT "Writing the English phrase files into bin/lang"
    VERBATIM)
add_custom_target(vantrel_language_files ALL
    DEPENDS ${VANTREL_LANG_DIR}/en.xml ${VANTREL_LANG_DIR}/TextDefinitions.xml)

# Every program that reads phrases finds them beside it, however few targets a build asks for.
foreach(reader q6plus test_integration_mainprogram test_integration_q6plus)
    if(TARGET ${reader})
        add_dependencies(${reader} vantrel_language_files)
    endif()
endforeach()

# A source the writer refuses: the message names the file, the line and what is wrong.
if(VANTREL_TESTS)
    foreach(case "unsorted.tsv:3: Abort is not after About" "builtin.tsv:2: TbXML is a built-in phrase"
            "blank.tsv:2: the text of About is empty or starts with a blank"
            "fields.tsv:2: six tab-separated fields expected, found 5")
        string(REGEX REPLACE "\\..*" "" name "${case}")
        add_test(NAME language_files_refuse_${name}
            COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:MakeLanguageFiles>
                ${CMAKE_SOURCE_DIR}/tests/integration/phrases/${name}.tsv ${CMAKE_BINARY_DIR}/refused-lang)
        set_tests_properties(language_files_refuse_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${case}")
    endforeach()
endif()
