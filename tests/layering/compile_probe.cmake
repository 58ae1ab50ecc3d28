# Compiles a file holding one include with the given include directories (separated by "|")
# and checks the outcome. Run by the layering cases: cmake -DCOMPILER=... -DINCLUDES=...
# -DHEADER=... -DEXPECTATION=compiles|fails -DPROBE=file -P compile_probe.cmake
file(WRITE ${PROBE} "#include \"${HEADER}\"\n")
string(REPLACE "|" ";" directories "${INCLUDES}")
set(flags)
foreach(directory IN LISTS directories)
  list(APPEND flags "-I${directory}")
endforeach()
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fPIC -fsyntax-only ${flags} ${PROBE}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(EXPECTATION STREQUAL "compiles")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${HEADER} should compile here but does not:\n${output}")
  endif()
elseif(EXPECTATION STREQUAL "fails")
  if(result EQUAL 0)
    message(FATAL_ERROR "${HEADER} compiles here: a layer below it can include it")
  endif()
  string(FIND "${output}" "${HEADER}: No such file or directory" missing)
  if(missing EQUAL -1)
    message(FATAL_ERROR "${HEADER} failed to compile for another reason than not being found:\n${output}")
  endif()
else()
  message(FATAL_ERROR "EXPECTATION must be compiles or fails, not ${EXPECTATION}")
endif()
