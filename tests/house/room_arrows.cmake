# Fails when a file under ui/ includes a header of another room against the arrows between the
# rooms: app -> calculator -> {price_list, ledger} -> {printing, export, grid} -> {table, style}
# -> platform. A room may include its own headers and those of any room below it, never one
# beside it or above it, so no two rooms can depend on each other: printing and export take the
# table of texts and never see the price list's grid, which the price list alone uses.
# Usage: cmake -DROOT=<source tree> -P room_arrows.cmake
if(NOT ROOT)
    message(FATAL_ERROR "ROOT is not set")
endif()

# The level of each room, top (0) to bottom.
set(level_app 0)
set(level_calculator 1)
set(level_price_list 2)
set(level_ledger 2)
set(level_printing 3)
set(level_export 3)
set(level_grid 3)
set(level_table 4)
set(level_style 4)
set(level_platform 5)

file(GLOB_RECURSE sources LIST_DIRECTORIES false
    "${ROOT}/ui/*.cpp" "${ROOT}/ui/*.hpp" "${ROOT}/ui/*.h")

set(offenders "")
foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${ROOT}" "${source}")
    string(REGEX MATCH "^ui/([^/]+)/" _ "${relative}")
    set(room "${CMAKE_MATCH_1}")
    if(room STREQUAL "" OR NOT DEFINED level_${room})
        list(APPEND offenders "${relative}: in a room the check does not know (${room})")
        continue()
    endif()
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"ui/[^/\"]+/")
    foreach(line IN LISTS includes)
        string(REGEX MATCH "\"ui/([^/\"]+)/" _ "${line}")
        set(target "${CMAKE_MATCH_1}")
        if(target STREQUAL room)
            continue()
        endif()
        string(STRIP "${line}" line)
        if(NOT DEFINED level_${target})
            list(APPEND offenders "${relative}: ${line} (a room the check does not know)")
        elseif(NOT level_${target} GREATER level_${room})
            list(APPEND offenders "${relative}: ${line} (${room} may not depend on ${target})")
        endif()
    endforeach()
endforeach()

if(offenders)
    list(JOIN offenders "\n  " listing)
    message(FATAL_ERROR "includes against the arrows between rooms:\n  ${listing}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files checked: every include between rooms follows the arrows")
