# The fuzz targets (tests/fuzz/): each a small file of its own linked with
# the sanitized editor, which is compiled by clang for them. ctest runs each
# over its seed corpus (tests/fuzz/corpus/NAME) and a few seconds more;
# `make fuzz` runs them longer (tests/fuzz/run-fuzzers.sh).

# The sanitized editor as a library, so that a target links only what it
# calls.
add_library(pellomar_fuzz_core STATIC $<TARGET_OBJECTS:pellomar_objects_san>
  $<TARGET_OBJECTS:pellomar_file_io_san> $<TARGET_OBJECTS:pellomar_installer_objects_san>)
set_target_properties(pellomar_fuzz_core PROPERTIES LINKER_LANGUAGE CXX)

set(PELLOMAR_FUZZ_SECONDS 3 CACHE STRING "Seconds each fuzz target runs in make test")
set(PELLOMAR_FUZZ_TARGETS)
add_custom_target(pellomar_fuzzers)

# pellomar_fuzz_target(NAME SOURCE [OBJECTS...]): the program fuzz_NAME and
# its ctest entry fuzz.NAME; the objects given come before the library.
function(pellomar_fuzz_target name source)
  set(target fuzz_${name})
  set(objects)
  foreach(library ${ARGN})
    list(APPEND objects $<TARGET_OBJECTS:${library}>)
  endforeach()
  add_executable(${target} ${source} ${objects})
  target_include_directories(${target} PRIVATE src tests)
  target_link_libraries(${target} PRIVATE pellomar_fuzz_core)
  target_compile_options(${target} PRIVATE ${PELLOMAR_SANITIZER_COMPILE_OPTIONS} -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_target_properties(${target} PROPERTIES
    CXX_COMPILER_LAUNCHER ${PELLOMAR_CLANG_LAUNCHER}
    CXX_LINKER_LAUNCHER ${PELLOMAR_CLANG_LAUNCHER}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(pellomar_fuzzers ${target})
  set(work ${CMAKE_BINARY_DIR}/fuzz/${name})
  add_test(NAME fuzz.${name}
    COMMAND ${target} -max_total_time=${PELLOMAR_FUZZ_SECONDS} -timeout=30 -create_missing_dirs=1
            -artifact_prefix=${work}- ${work}.corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
endfunction()

pellomar_fuzz_target(keys tests/fuzz/KeyDecoderFuzz.cpp)
# The file reader and writer with the 16-byte work buffer: every file crosses
# buffer boundaries many times, and no large buffer is made for each input.
pellomar_fuzz_target(files tests/fuzz/FileReadWriteFuzz.cpp pellomar_file_io_small_san)
pellomar_fuzz_target(installer tests/fuzz/InstallerFuzz.cpp)
