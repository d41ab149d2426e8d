# Build helpers: the program library, one test program per tests/ folder, one
# benchmark program per bench/ file.

# Static libraries are thin archives: they name their objects instead of
# copying them, so that a change rewrites a few megabytes, not hundreds.
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

# One static library from the sources of every folder given (found by glob,
# so a new file needs no edit here).
function(qdv_program_library name)
  set(srcs "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
    list(APPEND srcs ${found})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
endfunction()

function(qdv_tests)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*)
  foreach(dir IN LISTS dirs)
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    get_filename_component(name ${dir} NAME)
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT srcs)
      continue()
    endif()
    add_executable(test_${name} ${srcs})
    target_link_libraries(test_${name} PRIVATE qdv_program GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(test_${name} PRIVATE QDV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                               QDV_TEST_DATA="${dir}/data")
    # A long program may list gtest filters in ctest_shards, one a line: each
    # runs as a test of its own, so that ctest can run them side by side, and
    # a last one runs whatever no line names.
    set(shards "")
    if(EXISTS ${dir}/ctest_shards)
      file(STRINGS ${dir}/ctest_shards shards REGEX "^[^#]")
    endif()
    if(shards)
      list(JOIN shards ":" named)
      list(APPEND shards "-${named}")
    else()
      set(shards "*")
    endif()
    set(index 0)
    foreach(filter IN LISTS shards)
      set(test ${name})
      if(NOT filter STREQUAL "*")
        math(EXPR index "${index} + 1")
        set(test ${name}_${index})
      endif()
      add_test(NAME ${test} COMMAND test_${name} --gtest_filter=${filter})
      set_tests_properties(${test} PROPERTIES ENVIRONMENT
        "QDV_DISPLAY=headless;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1"
        TIMEOUT 900)
    endforeach()
  endforeach()
endfunction()

function(qdv_benchmarks)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  foreach(src IN LISTS srcs)
    get_filename_component(name ${src} NAME_WE)
    add_executable(bench_${name} ${src})
    target_link_libraries(bench_${name} PRIVATE qdv_program benchmark::benchmark benchmark::benchmark_main)
    # Benchmarks are timed in Release builds. A sanitizer build only compiles
    # them (below): linked, each would take about 150 MB of disk.
    if(CMAKE_BUILD_TYPE STREQUAL "Debug")
      set_target_properties(bench_${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    endif()
  endforeach()
  # FFTW is the FFT benchmark's peer, linked into it alone when installed.
  pkg_check_modules(FFTW3 QUIET IMPORTED_TARGET fftw3)
  if(FFTW3_FOUND)
    target_link_libraries(bench_calc_fft PRIVATE PkgConfig::FFTW3)
    target_compile_definitions(bench_calc_fft PRIVATE QDV_WITH_FFTW)
  endif()
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_library(qdv_bench_sources OBJECT ${srcs})
    target_link_libraries(qdv_bench_sources PRIVATE qdv_program benchmark::benchmark)
  endif()
endfunction()
