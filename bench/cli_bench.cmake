# The command line's benchmark programs, built from cli/CMakeLists.txt (scripts/bench runs them):
# the window's step-by-step run without a window, and the floor of inflating and deflating.
add_executable(tessolvane-bench-floor ${CMAKE_CURRENT_LIST_DIR}/peers_floor.cpp)
target_link_libraries(tessolvane-bench-floor PRIVATE PkgConfig::LIBZIP)
tessolvane_warnings(tessolvane-bench-floor)

if(TARGET word)
  # Shared with the command line's tests, which use it as the reference for the window's run.
  add_library(tessolvane_cli_stepwise STATIC
    ${CMAKE_CURRENT_LIST_DIR}/cli_stepwise_run.h
    ${CMAKE_CURRENT_LIST_DIR}/cli_stepwise_run.cpp
  )
  target_include_directories(tessolvane_cli_stepwise PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(tessolvane_cli_stepwise PUBLIC word)
  tessolvane_warnings(tessolvane_cli_stepwise)

  add_executable(tessolvane-bench-stepwise ${CMAKE_CURRENT_LIST_DIR}/cli_stepwise_main.cpp)
  target_link_libraries(tessolvane-bench-stepwise PRIVATE tessolvane_cli_stepwise)
  tessolvane_warnings(tessolvane-bench-stepwise)
endif()
