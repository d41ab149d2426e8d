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
        TIMEOUT 900 LABELS ${name})
    endforeach()
  endforeach()
endfunction()

# One benchmark program per bench/*.cpp, each with the shared main. The
# sanitizer build links them all into one program instead (each alone would
# take about 200 MB of disk), and ctest runs every benchmark in it once at its
# smallest setting, so that a broken one fails the tests.
function(qdv_benchmarks)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  add_library(qdv_bench_main OBJECT ${CMAKE_SOURCE_DIR}/bench/main/BenchMain.cpp)
  target_link_libraries(qdv_bench_main PRIVATE qdv_program benchmark::benchmark)
  foreach(src IN LISTS srcs)
    get_filename_component(name ${src} NAME_WE)
    add_executable(bench_${name} ${src} $<TARGET_OBJECTS:qdv_bench_main>)
    target_link_libraries(bench_${name} PRIVATE qdv_program benchmark::benchmark)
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
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  add_library(qdv_bench_sources OBJECT ${srcs})
  target_link_libraries(qdv_bench_sources PRIVATE qdv_program benchmark::benchmark)
  add_executable(bench_all $<TARGET_OBJECTS:qdv_bench_sources> $<TARGET_OBJECTS:qdv_bench_main>)
  target_link_libraries(bench_all PRIVATE qdv_program benchmark::benchmark)
  if(FFTW3_FOUND)
    target_link_libraries(qdv_bench_sources PRIVATE PkgConfig::FFTW3)
    target_compile_definitions(qdv_bench_sources PRIVATE QDV_WITH_FFTW)
    target_link_libraries(bench_all PRIVATE PkgConfig::FFTW3)
  endif()
  set(shards 8)
  foreach(shard RANGE 1 ${shards})
    add_test(NAME bench_smoke_${shard}
             COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/bench_smoke.py $<TARGET_FILE:bench_all> ${shard} ${shards})
    set_tests_properties(bench_smoke_${shard} PROPERTIES ENVIRONMENT
      "QDV_DISPLAY=headless;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1"
      TIMEOUT 900)
  endforeach()
endfunction()
