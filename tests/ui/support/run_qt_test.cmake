# Runs one cross-built Qt Test program through the emulator (Wine) and shows its output: Qt
# Test's own standard output does not reach the console under Wine, so the program writes its
# log to a file (-o <file>,txt), which is printed here. Fails when the program fails.
# Called by ctest as: cmake -DEMULATOR=<emulator> -DTEST_EXE=<exe> -DLOG=<file> -P <this>
if(NOT EMULATOR OR NOT TEST_EXE OR NOT LOG)
    message(FATAL_ERROR "run_qt_test.cmake needs EMULATOR, TEST_EXE and LOG")
endif()
file(REMOVE "${LOG}")
execute_process(COMMAND ${EMULATOR} "${TEST_EXE}" -o "${LOG},txt" RESULT_VARIABLE result)
if(EXISTS "${LOG}")
    file(READ "${LOG}" output)
    message("${output}")
else()
    message("(the test program wrote no log)")
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXE} ended with ${result}")
endif()
