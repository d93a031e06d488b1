# The stage reads "loadprofile.txt" from the folder it is started in, which tools/run-demo makes bin/.
# configure_file reruns the copy whenever the delivered profile changes.
configure_file(${CMAKE_SOURCE_DIR}/resources/stage/loadprofile.txt ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/loadprofile.txt
               COPYONLY)
