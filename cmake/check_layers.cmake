# Checks every #include line under ROOT against the folder table: a folder includes only its own
# headers and those of the folders below it, core folders include no Qt header, only the chart
# layer includes Qt Charts, and no window includes another window's header. Run with:
# cmake -DROOT=<source dir> -P check_layers.cmake
#
# Windows are recognised by name: a window's header is app/main_form.h or app/<name>_window.h,
# and its files are that header, app/<stem>.cpp and app/<stem>_<part>.cpp (such as
# main_form_commands.cpp). Windows reach each other through callbacks and small interfaces
# (app/run_viewer.h); only files that belong to no window (app/main.cpp, app/window_opener.cpp)
# and tests include window headers.
# With -DEXPECT=<file;file...> it checks itself instead: it succeeds when exactly those files
# (relative to ROOT) break the rules.

cmake_minimum_required(VERSION 3.25)

# folder -> the other folders it may include ("file:" entries allow single headers).
set(allowed_testing machine)
set(allowed_machine)
set(allowed_output)
set(allowed_simulation machine)
set(allowed_simfile simulation output)
set(allowed_results simulation output file:machine/codes.h)
set(allowed_plotting results)
set(allowed_exact machine output results)
set(allowed_runs machine simulation results)
set(allowed_analysis machine output simulation results runs)
set(allowed_estimate machine simulation results runs exact)
set(allowed_expected machine output simulation results runs exact)
set(allowed_chart results plotting)
set(allowed_app machine output simulation simfile results plotting exact runs analysis estimate
    expected chart)
set(allowed_cli machine output simulation simfile results exact runs analysis estimate expected)
# The page writes no file; its tests write the sums files it reads.
set(allowed_web machine simulation results runs exact analysis estimate expected
    file:output/output_file.h)
# Folders whose files may include Qt Widgets (and Qt Core, Gui, Test) headers.
set(qt_folders chart app)
# The one folder that may include Qt Charts.
set(qt_charts_folders chart)
set(checked_folders testing machine output simulation simfile results plotting exact runs
    analysis estimate expected chart app cli web)

set(qt_charts_pattern
    "^<(QtCharts/|Q(Chart|ChartView|XYSeries|LineSeries|ScatterSeries|SplineSeries|AreaSeries|Bar[A-Za-z]*|StackedBar[A-Za-z]*|PercentBar[A-Za-z]*|HorizontalBar[A-Za-z]*|PieSeries|PieSlice|ValueAxis|AbstractAxis|AbstractSeries|AbstractBarSeries|Legend|LegendMarker|CategoryAxis|BarCategoryAxis|LogValueAxis|DateTimeAxis|CandlestickSeries|BoxPlotSeries)>)")

# The window a file or header name (without its extension) belongs to, or "" for none.
function(window_of name result)
    if(name MATCHES "^(main_form|[a-z0-9_]*_window)(_[a-z0-9_]+)?$")
        set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${result} "" PARENT_SCOPE)
    endif()
endfunction()

set(violations "")
set(offenders "")
foreach(folder ${checked_folders})
    if(NOT IS_DIRECTORY "${ROOT}/${folder}")
        continue()
    endif()
    file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(source ${sources})
        file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line ${lines})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" target "${line}")
            string(REGEX REPLACE "//.*$" "" target "${target}")
            string(STRIP "${target}" target)
            if(target MATCHES "^\"([^\"]*)\"$")
                set(path "${CMAKE_MATCH_1}")
                if(path MATCHES "\\.moc$")
                    continue()
                endif()
                string(REGEX MATCH "^[a-z_]+/[^/]+$" qualified "${path}")
                if(NOT qualified OR path MATCHES "\\.\\.")
                    list(APPEND violations "${source}: ${target} is not a folder-qualified include")
                    list(APPEND offenders "${source}")
                    continue()
                endif()
                string(REGEX REPLACE "/.*$" "" included "${path}")
                if(included STREQUAL "app" AND folder STREQUAL "app"
                    AND NOT source MATCHES "(_test\\.cpp|_test_support\\.h|_test_util\\.h)$")
                    get_filename_component(source_name "${source}" NAME_WE)
                    window_of("${source_name}" source_window)
                    get_filename_component(header_name "${path}" NAME_WE)
                    window_of("${header_name}" header_window)
                    if(source_window AND header_window STREQUAL header_name
                        AND NOT header_window STREQUAL source_window)
                        list(APPEND violations
                            "${source}: a window must not include another window's header ${path}")
                        list(APPEND offenders "${source}")
                        continue()
                    endif()
                endif()
                if(included STREQUAL folder)
                    continue()
                endif()
                if(included IN_LIST allowed_${folder} OR "file:${path}" IN_LIST allowed_${folder})
                    continue()
                endif()
                # Tests and their helpers may also use the test-only helpers.
                if(included STREQUAL "testing"
                    AND source MATCHES "(_test\\.cpp|_test_support\\.h|_test_util\\.h)$")
                    continue()
                endif()
                list(APPEND violations "${source}: ${folder}/ must not include ${path}")
                list(APPEND offenders "${source}")
            elseif(target MATCHES "^<Q")
                if(NOT folder IN_LIST qt_folders)
                    list(APPEND violations "${source}: ${folder}/ is core code and must not include ${target}")
                    list(APPEND offenders "${source}")
                elseif(target MATCHES "${qt_charts_pattern}" AND NOT folder IN_LIST qt_charts_folders)
                    list(APPEND violations "${source}: only chart/ may include ${target}")
                    list(APPEND offenders "${source}")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

if(DEFINED EXPECT)
    list(REMOVE_DUPLICATES offenders)
    list(SORT offenders)
    set(expected ${EXPECT})
    list(SORT expected)
    if(NOT offenders STREQUAL expected)
        message(FATAL_ERROR "The check found \"${offenders}\", expected \"${expected}\"")
    endif()
    message(STATUS "The check finds exactly the planted violations.")
    return()
endif()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Include layering violated:\n  ${text}")
endif()
message(STATUS "Include layering holds.")
