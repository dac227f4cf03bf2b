# Runs one fuzz target deterministically: empties its scratch folder (where libFuzzer keeps the
# inputs it finds), then runs FUZZER over SCRATCH and the seed corpus CORPUS with ARGS.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${FUZZER}" ${args} "${SCRATCH}" "${CORPUS}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed: ${result}")
endif()
