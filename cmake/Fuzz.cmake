# The fuzz targets (tests/fuzz/): each a small file of its own linked with
# the sanitized editor, which is compiled by clang for them. ctest runs each
# over its seed corpus (tests/fuzz/corpus/NAME) and a few seconds more;
# `make fuzz` runs them longer (tests/fuzz/run-fuzzers.sh).

# The sanitized editor as a library, so that a target links only what it
# calls.
add_library(pellomar_fuzz_core STATIC $<TARGET_OBJECTS:pellomar_objects_san>
  $<TARGET_OBJECTS:pellomar_file_io_san> $<TARGET_OBJECTS:pellomar_installer_objects_san>)
set_target_properties(pellomar_fuzz_core PROPERTIES LINKER_LANGUAGE CXX)

set(PELLOMAR_FUZZ_SECONDS 2 CACHE STRING "Seconds each fuzz target runs in make test")
set(PELLOMAR_FUZZ_TARGETS)
add_custom_target(pellomar_fuzzers)

# pellomar_fuzz_target(NAME SOURCE MAX_LEN n FORKS n [UNTRACED] [OBJECTS objects...]):
# the program fuzz_NAME, taking inputs of at most MAX_LEN bytes, and its ctest
# entry fuzz.NAME; the objects come before the library on the link line.
# `make fuzz` runs it in FORKS processes (BUILD/fuzz/targets lists them).
# UNTRACED: the target's own file traces no comparisons (its checks compare
# whole results, which would lead the fuzzer nowhere and slow every run).
file(WRITE ${CMAKE_BINARY_DIR}/fuzz/targets "")
function(pellomar_fuzz_target name source)
  cmake_parse_arguments(PARSE_ARGV 2 arg "UNTRACED" "MAX_LEN;FORKS" "OBJECTS")
  set(target fuzz_${name})
  set(objects)
  foreach(library ${arg_OBJECTS})
    list(APPEND objects $<TARGET_OBJECTS:${library}>)
  endforeach()
  add_executable(${target} ${source} ${objects})
  target_include_directories(${target} PRIVATE src tests)
  target_link_libraries(${target} PRIVATE pellomar_fuzz_core PkgConfig::PCRE2)
  target_compile_options(${target} PRIVATE ${PELLOMAR_SANITIZER_COMPILE_OPTIONS} -fsanitize=fuzzer)
  if(arg_UNTRACED)
    target_compile_options(${target} PRIVATE -fno-sanitize-coverage=trace-cmp)
  endif()
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_target_properties(${target} PROPERTIES
    CXX_COMPILER_LAUNCHER ${PELLOMAR_CLANG_LAUNCHER}
    CXX_LINKER_LAUNCHER ${PELLOMAR_CLANG_LAUNCHER}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(pellomar_fuzzers ${target})
  set(work ${CMAKE_BINARY_DIR}/fuzz/${name})
  add_test(NAME fuzz.${name}
    COMMAND ${target} -max_total_time=${PELLOMAR_FUZZ_SECONDS} -max_len=${arg_MAX_LEN}
            -timeout=30 -create_missing_dirs=1 -artifact_prefix=${work}-
            ${work}.corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
  file(APPEND ${CMAKE_BINARY_DIR}/fuzz/targets "${name} ${arg_MAX_LEN} ${arg_FORKS}\n")
endfunction()

pellomar_fuzz_target(keys tests/fuzz/KeyDecoderFuzz.cpp MAX_LEN 4096 FORKS 3 UNTRACED)
# The file reader and writer with the 16-byte work buffer: every file crosses
# buffer boundaries many times, and no large buffer is made for each input.
pellomar_fuzz_target(files tests/fuzz/FileReadWriteFuzz.cpp MAX_LEN 12000 FORKS 8 UNTRACED
  OBJECTS pellomar_file_io_small_san)
pellomar_fuzz_target(installer tests/fuzz/InstallerFuzz.cpp MAX_LEN 1024 FORKS 1)
pellomar_fuzz_target(editor tests/fuzz/EditorFuzz.cpp MAX_LEN 4096 FORKS 2)
pellomar_fuzz_target(regex tests/fuzz/RegexFuzz.cpp MAX_LEN 1100 FORKS 1)
pellomar_fuzz_target(cells tests/fuzz/CellViewFuzz.cpp MAX_LEN 4000 FORKS 1)
