# Fails when a file includes a header against the arrows between the rooms. Under ui/: app ->
# calculator -> {price_list, ledger, rules, weighing} -> documents -> {printing, export, grid,
# station} -> {table, style} -> platform. A
# room may include its own headers and those of any room below it, never one beside it or above
# it, so no two rooms can depend on each other: printing and export take the table of texts and
# never see the price list's grid, which the price list alone uses. Below all of ui/ stand the
# top-level libraries: ledger/storage/ (SQLite), which includes only itself, the ledger's domain
# and core/; ledger/ (the domain), which includes only itself and core/; and core/, which includes
# only itself.
# Usage: cmake -DROOT=<source tree> -P room_arrows.cmake
if(NOT ROOT)
    message(FATAL_ERROR "ROOT is not set")
endif()

# The level of each room, top (0) to bottom: ui's rooms as ui_<room>, then ledger and core.
set(level_ui_app 0)
set(level_ui_calculator 1)
set(level_ui_price_list 2)
set(level_ui_ledger 2)
set(level_ui_rules 2)
set(level_ui_weighing 2)
set(level_ui_documents 3)
set(level_ui_printing 4)
set(level_ui_export 4)
set(level_ui_grid 4)
set(level_ui_station 4)
set(level_ui_table 5)
set(level_ui_style 5)
set(level_ui_platform 6)
set(level_ledger_storage 7)
set(level_ledger 8)
set(level_core 9)

# The room of a path under the tree: "ui_<room>" for ui/<room>/..., "ledger_storage" for
# ledger/storage/..., "ledger", "core", or "".
function(room_of path out)
    if(path MATCHES "^ui/([^/]+)/")
        set(${out} "ui_${CMAKE_MATCH_1}" PARENT_SCOPE)
    elseif(path MATCHES "^ledger/storage/")
        set(${out} "ledger_storage" PARENT_SCOPE)
    elseif(path MATCHES "^(ledger|core)/")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE sources LIST_DIRECTORIES false
    "${ROOT}/ui/*.cpp" "${ROOT}/ui/*.hpp" "${ROOT}/ui/*.h"
    "${ROOT}/ledger/*.cpp" "${ROOT}/ledger/*.hpp" "${ROOT}/ledger/*.h"
    "${ROOT}/core/*.cpp" "${ROOT}/core/*.hpp" "${ROOT}/core/*.h")

set(offenders "")
foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${ROOT}" "${source}")
    room_of("${relative}" room)
    if(room STREQUAL "" OR NOT DEFINED level_${room})
        list(APPEND offenders "${relative}: in a room the check does not know (${room})")
        continue()
    endif()
    file(STRINGS "${source}" includes
        REGEX "^[ \t]*#[ \t]*include[ \t]*\"(ui/[^/\"]+|ledger|core)/")
    foreach(line IN LISTS includes)
        string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
        room_of("${CMAKE_MATCH_1}" target)
        if(target STREQUAL room)
            continue()
        endif()
        string(STRIP "${line}" line)
        # Between ui's rooms by their names alone, else with "ui/": "ledger may not depend on
        # ui/platform".
        string(REGEX REPLACE "^ui_" "" room_name "${room}")
        string(REPLACE "ledger_storage" "ledger/storage" room_name "${room_name}")
        if(room MATCHES "^ui_")
            string(REGEX REPLACE "^ui_" "" target_name "${target}")
        else()
            string(REGEX REPLACE "^ui_" "ui/" target_name "${target}")
        endif()
        string(REPLACE "ledger_storage" "ledger/storage" target_name "${target_name}")
        if(NOT DEFINED level_${target})
            list(APPEND offenders "${relative}: ${line} (a room the check does not know)")
        elseif(NOT level_${target} GREATER level_${room})
            list(APPEND offenders
                "${relative}: ${line} (${room_name} may not depend on ${target_name})")
        endif()
    endforeach()
endforeach()

if(offenders)
    list(JOIN offenders "\n  " listing)
    message(FATAL_ERROR "includes against the arrows between rooms:\n  ${listing}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files checked: every include between rooms follows the arrows")
