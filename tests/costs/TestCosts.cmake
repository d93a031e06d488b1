# Seconds each entry of 5 s or more took in the g++ test build, longest first: the whole-program and
# on-screen entries measured two at a time on a busy machine, the first walk's six minutes on two cores.
# tools/test-costs rewrites the table from the last run's figures after a change that moves them.
set(vantrel_test_costs
    "integration_q6plus_Walk 360"
    "integration_q6plus 138"
    "integration_q6plus_APushTypedAsOneHundredRunsDownward 114"
    "integration_q6plus_TheLoadUnitChosenOnTheDisplayFormatsPageStaysThroughARestart 93"
    "integration_q6plus_WalkSettings 82"
    "integration_q6plus_WalkStoredRuns 50"
    "integration_q6plus_WalkReadsWhole 34"
    "integration_mainprogram_Phrases 25"
    "integration_mainprogram_OsLogin2 14"
    "integration_mainprogram_OsLogin3 14"
    "integration_mainprogram_OsLogin1 13"
    "integration_mainprogram_Results 13"
    "integration_mainprogram_StoredRunsGraph 13"
    "integration_q6plus_ClicksAndKeysAloneLogInAndRunTheFixtureTestToItsTarget 12"
    "integration_q6plus_Watchdog 12"
    "integration_demostage 11"
    "integration_board_tensile_Faulted 10"
    "integration_mainprogram_Definition 10"
    "integration_mainprogram_EveryScreen 10"
    "integration_mainprogram_PushStep 10"
    "integration_mainprogram_DefinitionSections 9"
    "integration_mainprogram_RecordedRunGraph 9"
    "integration_mainprogram_ResultSections 9"
    "integration_mainprogram_StoredPushStep 9"
    "integration_mainprogram_TheFrameAfter 9"
    "integration_mainprogram_ThreeFramesLater 9"
    "integration_mainprogram_ToleranceView 9"
    "integration_mainprogram_Hooks 8"
    "integration_mainprogram_InTheFrameOfTheStop 8"
    "integration_mainprogram_Pause 8"
    "integration_mainprogram_RunList 8"
    "integration_mainprogram_SamplePrompt 8"
    "integration_mainprogram_ToolsAfterRun 8"
    "integration_mainprogram_DeletedRunResults 7"
    "integration_mainprogram_GraphTools 7"
    "integration_mainprogram_Pictures 7"
    "integration_mainprogram_Print 7"
    "integration_mainprogram_PrintedRun 7"
    "integration_mainprogram_Prompt 7"
    "integration_mainprogram_Settings 7"
    "integration_mainprogram_TableLatin1 7"
    "integration_mainprogram_WithTheWriterHeldBack 7"
    "integration_q6plus_CtrlF4TwiceOnTheLoginPageKeepsIt 7"
    "integration_mainprogram_Columns 6"
    "integration_mainprogram_OsLogin0 6"
    "integration_mainprogram_TableUtf8 6"
    "integration_mainprogram_TheStageKilledDuringARun 6"
    "integration_board_tensile_Clean 5"
    "integration_mainprogram_TheWindowClosedDuringARun 5")
foreach(row IN LISTS vantrel_test_costs)
    string(REPLACE " " ";" row "${row}")
    list(GET row 0 name)
    list(GET row 1 seconds)
    set_tests_properties("${name}" PROPERTIES COST ${seconds})
endforeach()
