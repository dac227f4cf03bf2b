# Makes the page's 期待値 tables with the native tool: for each setting, its own runs (run indices
# of their own, so that the settings' estimates are independent), after a bonus (通常) and from a
# reset (朝一), each written by `ev --sums` as a sums file and its zone file.
# Usage: cmake -DTOOL=.../zoruravuv-sim -DOUT=<folder> -P make_expected_tables.cmake
cmake_minimum_required(VERSION 3.25)

# One seed for every table; the runs and Play数 per setting give a 95% half-width of at most
# about 10 medals at g = 0 for each setting and quit rule (docs/PAGE.md). 朝一 counts one
# stretch a run, the first: 1,921 games reach every entry point of it.
set(seed 1)
set(quit 0,1,32,193)
set(bonus_runs 30000)
set(bonus_games 8000)
set(reset_runs 110000)
set(reset_games 1921)

foreach(from bonus reset)
    foreach(setting RANGE 1 6)
        math(EXPR first_run "(${setting} - 1) * ${${from}_runs}")
        execute_process(
            COMMAND "${TOOL}" ev --games ${${from}_games} --runs ${${from}_runs}
                --setting ${setting} --seed ${seed} --first-run ${first_run} --quit ${quit}
                --from ${from} --sums "${OUT}/ev-${from}-${setting}.tsv"
            OUTPUT_QUIET
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${TOOL} ev (${from}, setting ${setting}) failed: ${status}")
        endif()
    endforeach()
endforeach()
