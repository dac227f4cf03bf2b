# Runs one fuzz target deterministically: empties its scratch folder (where libFuzzer keeps the
# inputs it finds), then runs FUZZER over SCRATCH and the seed corpus CORPUS with ARGS. A failing
# input is written to the folder ARTIFACTS (kept for inspection), whatever the working directory.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}" "${ARTIFACTS}")
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${FUZZER}" ${args} "-artifact_prefix=${ARTIFACTS}/" "${SCRATCH}" "${CORPUS}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed: ${result}")
endif()
