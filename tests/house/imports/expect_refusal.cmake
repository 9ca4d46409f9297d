# Runs the import check on FOLDER and passes only when it fails and names each later import
# that the refused program holds.
# Usage: cmake -DCHECK=<check-imports> -DFOLDER=<folder> -P expect_refusal.cmake
execute_process(COMMAND ${CHECK} --windows7 ${FOLDER}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
message("${output}${error}")
if(result EQUAL 0)
    message(FATAL_ERROR "the import check passed a program with later imports")
endif()
foreach(expected
        "imports the API set api-ms-win-core-synch-l1-2-0.dll"
        "imports GetDpiForWindow from user32.dll (Windows 10 1607)"
        "imports SetProcessDpiAwarenessContext from user32.dll (Windows 10 1703)"
        "newest Windows needed: Windows 10 1703")
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the import check's report lacks: ${expected}")
    endif()
endforeach()
