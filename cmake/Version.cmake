# The version has one home, project() in the top CMakeLists.txt. Targets that print it link
# tessolvane_version and include TessolvaneVersion.h; CPack takes the same PROJECT_VERSION.
configure_file(${CMAKE_CURRENT_LIST_DIR}/TessolvaneVersion.h.in
               ${PROJECT_BINARY_DIR}/generated/TessolvaneVersion.h @ONLY)
add_library(tessolvane_version INTERFACE)
target_include_directories(tessolvane_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
