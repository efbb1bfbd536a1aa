# The service bar's fuzz target, built by clang with libFuzzer in a build of
# its own (tests/fuzz), and a bounded run of it over the corpus in the
# repository as one of the tests. The run writes what it finds new into a
# scratch folder of the build, never into the repository's corpus.
include(ExternalProject)
find_program(VELMORA_CLANGXX NAMES clang++ clang++-14)
set(VELMORA_FUZZ_RUNS 3000 CACHE STRING "Executions of the bounded fuzz run in the tests")
set(_corpus ${PROJECT_SOURCE_DIR}/tests/fuzz/servicebar/corpus)
set(_fuzzDir ${CMAKE_BINARY_DIR}/fuzz)

if(VELMORA_CLANGXX)
  ExternalProject_Add(fuzz
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/tests/fuzz
    BINARY_DIR ${_fuzzDir}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${VELMORA_CLANGXX} -DCMAKE_BUILD_TYPE=
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  add_test(NAME servicebar_fuzz
    COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && exec \"$2\" -runs=$3 -seed=1 -max_len=1024 -print_final_stats=1 -artifact_prefix=\"$1/\" \"$1\" \"$4\""
            servicebar_fuzz ${_fuzzDir}/scratch ${_fuzzDir}/bar_fuzzer ${VELMORA_FUZZ_RUNS} ${_corpus})
else()
  add_test(NAME servicebar_fuzz
    COMMAND sh -c "echo 'skipped: no clang++ with libFuzzer (scripts/setup-deps installs it)'; exit 77")
  set_tests_properties(servicebar_fuzz PROPERTIES SKIP_RETURN_CODE 77)
endif()
