# Runs every benchmark program of a build and compares the results with the
# committed budgets.
#
#   cmake -DBUILD_DIR=<build folder> -DBUDGETS=<budget file> -P RunBenchmarks.cmake
#
# Each program bench_* under <build>/bench writes its results as JSON into
# <build>/bench-results/<program>.json (the median of REPETITIONS runs of
# each benchmark). Every budget line then names one figure of one benchmark;
# the script prints each figure with its budget, names every figure over its
# budget or missing, and fails if there is any.
cmake_minimum_required(VERSION 3.25)

if(NOT BUILD_DIR OR NOT BUDGETS)
  message(FATAL_ERROR "usage: cmake -DBUILD_DIR=<build> -DBUDGETS=<file> -P RunBenchmarks.cmake")
endif()
if(NOT REPETITIONS)
  set(REPETITIONS 5)
endif()

set(results_dir "${BUILD_DIR}/bench-results")
file(MAKE_DIRECTORY "${results_dir}")
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${BUILD_DIR}/bench/bench_*")
list(SORT programs)
if(NOT programs)
  message(FATAL_ERROR "no benchmark programs under ${BUILD_DIR}/bench: build with SKARN_BENCHMARKS=ON")
endif()

# Run each program; remember every benchmark's figures by name.
foreach(program ${programs})
  get_filename_component(stem "${program}" NAME)
  set(out "${results_dir}/${stem}.json")
  message(STATUS "running ${stem}")
  execute_process(
    COMMAND "${program}" --benchmark_repetitions=${REPETITIONS} --benchmark_report_aggregates_only=true
            --benchmark_out=${out} --benchmark_out_format=json
    WORKING_DIRECTORY "${BUILD_DIR}"
    OUTPUT_QUIET
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "${stem} failed (${status}): ${errors}")
    continue()
  endif()
  file(READ "${out}" json)
  # A counter that came out NaN or infinite is written as a bare word, which
  # is not JSON: read it as null.
  string(REGEX REPLACE ": -?(nan|NaN|inf|Infinity)([,\n])" ": null\\2" json "${json}")
  string(JSON count LENGTH "${json}" benchmarks)
  if(count EQUAL 0)
    continue()
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON entry GET "${json}" benchmarks ${i})
    string(JSON aggregate ERROR_VARIABLE no_aggregate GET "${entry}" aggregate_name)
    if(no_aggregate OR NOT aggregate STREQUAL "median")
      continue()
    endif()
    string(JSON name GET "${entry}" run_name)
    string(MAKE_C_IDENTIFIER "${name}" key)
    set(entry_${key} "${entry}")
  endforeach()
endforeach()

# Budget lines: <benchmark name> <figure> <largest value>, where the figure is
# a field of the benchmark's JSON results in its own unit (real_time in the
# benchmark's time unit, per-frame counters in seconds).
file(STRINGS "${BUDGETS}" lines)
set(over 0)
foreach(line ${lines})
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  # The name may hold blanks (template arguments); the last two fields are
  # the figure and the budget.
  if(NOT line MATCHES "^(.*[^ \t])[ \t]+([^ \t]+)[ \t]+([^ \t]+)$")
    message(SEND_ERROR "budget line not understood: ${line}")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(figure "${CMAKE_MATCH_2}")
  set(budget "${CMAKE_MATCH_3}")
  string(MAKE_C_IDENTIFIER "${name}" key)
  if(NOT DEFINED entry_${key})
    message("MISSING      ${name}: no result")
    math(EXPR over "${over} + 1")
    continue()
  endif()
  string(JSON value ERROR_VARIABLE no_value GET "${entry_${key}}" ${figure})
  if(no_value OR value STREQUAL "" OR value STREQUAL "null")
    message("MISSING      ${name}: no figure ${figure}")
    math(EXPR over "${over} + 1")
    continue()
  endif()
  # if() compares both as real numbers (exponent notation included).
  if(value GREATER budget)
    message("OVER BUDGET  ${name} ${figure} ${value} > ${budget}")
    math(EXPR over "${over} + 1")
  else()
    message("within       ${name} ${figure} ${value} <= ${budget}")
  endif()
endforeach()

if(over GREATER 0)
  message(FATAL_ERROR "${over} figure(s) over budget or missing; results in ${results_dir}")
endif()
message(STATUS "every figure within its budget; results in ${results_dir}")
