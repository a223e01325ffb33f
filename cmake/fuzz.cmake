# Bad-input checks.
#
# Fuzzers (libFuzzer, clang only, off unless asked for): configure a tree of its own with
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPIXELSHOT_FUZZ=ON -DPIXELSHOT_TESTS=OFF
# and build the target `fuzzers` (tools/fuzz.sh does both and runs them). Every library of the game is then
# compiled with coverage for the fuzzer and with AddressSanitizer and UBSan.
#
# In every build with tests, whatever the compiler: each fuzzer's entry point is also linked with a
# small replay main and runs over its seed corpus and the inputs of past findings (fuzz/regressions/),
# and the bad-file scripts of tests/robustness/ run the real binary.

set(PIXELSHOT_FUZZERS language config driver own_picture)

option(PIXELSHOT_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(PIXELSHOT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PIXELSHOT_FUZZ needs clang (libFuzzer); configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # -Wno-unknown-warning-option: the project's g++-only warning switches mean nothing to clang.
  set(fuzz_flags -fsanitize=fuzzer-no-link -Wno-unknown-warning-option)
  if(NOT PIXELSHOT_SANITIZE)
    list(APPEND fuzz_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  endif()
  foreach(lib ps_platform ps_game ps_app)
    if(TARGET ${lib})
      get_target_property(kind ${lib} TYPE)
      if(NOT kind STREQUAL "INTERFACE_LIBRARY")
        target_compile_options(${lib} PRIVATE ${fuzz_flags})
      endif()
    endif()
  endforeach()
  add_custom_target(fuzzers)
  foreach(name ${PIXELSHOT_FUZZERS})
    add_executable(fuzz_${name} ${CMAKE_SOURCE_DIR}/fuzz/fuzz_${name}.cpp)
    target_link_libraries(fuzz_${name} PRIVATE ps_game)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${fuzz_flags})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer -fsanitize=address,undefined)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    add_dependencies(fuzzers fuzz_${name})
  endforeach()
endif()

if(PIXELSHOT_TESTS)
  foreach(name ${PIXELSHOT_FUZZERS})
    add_executable(replay_${name} ${CMAKE_SOURCE_DIR}/fuzz/fuzz_${name}.cpp ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(replay_${name} PRIVATE ps_game)
    add_dependencies(ps_tests replay_${name})
    set(inputs ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/fuzz/regressions/${name})
      list(APPEND inputs ${CMAKE_SOURCE_DIR}/fuzz/regressions/${name})
    endif()
    add_test(NAME fuzz_replay.${name} COMMAND replay_${name} ${inputs})
  endforeach()

  # The real binary on bad files: start-up ends with status 2 and the file named, or the feature is
  # inert; nothing crashes and no progress is lost. (The damaged progress files are in
  # tests/robustness/progress_file_test.cpp, which runs the binary from the test suite.)
  foreach(script bad_startup_files bad_media)
    add_test(NAME robustness.${script}
      COMMAND ${CMAKE_SOURCE_DIR}/tests/robustness/${script}.sh $<TARGET_FILE:pixelshot> ${CMAKE_SOURCE_DIR}/assets)
    set_tests_properties(robustness.${script} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
  endforeach()
  # Among the suite's longest runs: started first (reliability.cmake tells why); seconds, about.
  if(PIXELSHOT_SANITIZE)
    set_tests_properties(robustness.bad_media PROPERTIES COST 40)
    set_tests_properties(robustness.bad_startup_files PROPERTIES COST 22)
  else()
    set_tests_properties(robustness.bad_media PROPERTIES COST 27)
    set_tests_properties(robustness.bad_startup_files PROPERTIES COST 6)
  endif()
endif()
