# The CMake package (find_package(Plotvane CONFIG): Plotvane::Plotvane and
# Plotvane::PlotvaneControls) and the pkg-config files of both libraries.
include(CMakePackageConfigHelpers)

# The same names for a project that adds Plotvane with add_subdirectory.
add_library(Plotvane::Plotvane ALIAS Plotvane)
add_library(Plotvane::PlotvaneControls ALIAS PlotvaneControls)

install(EXPORT PlotvaneTargets
    NAMESPACE Plotvane::
    FILE PlotvaneTargets.cmake
    DESTINATION "${PLOTVANE_INSTALL_CMAKEDIR}"
)
configure_package_config_file(
    "${CMAKE_CURRENT_LIST_DIR}/PlotvaneConfig.cmake.in"
    "${CMAKE_CURRENT_BINARY_DIR}/PlotvaneConfig.cmake"
    INSTALL_DESTINATION "${PLOTVANE_INSTALL_CMAKEDIR}"
    PATH_VARS PLOTVANE_INSTALL_QMLDIR
)
write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/PlotvaneConfigVersion.cmake"
    COMPATIBILITY SameMajorVersion
)
install(FILES
    "${CMAKE_CURRENT_BINARY_DIR}/PlotvaneConfig.cmake"
    "${CMAKE_CURRENT_BINARY_DIR}/PlotvaneConfigVersion.cmake"
    DESTINATION "${PLOTVANE_INSTALL_CMAKEDIR}"
)

# The files find their prefix from where they lie, so any --prefix at install time works.
set(PLOTVANE_PKGCONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
file(RELATIVE_PATH plotvane_pc_to_prefix "/prefix/${PLOTVANE_PKGCONFIG_DIR}" "/prefix")
string(REGEX REPLACE "/$" "" plotvane_pc_to_prefix "${plotvane_pc_to_prefix}")
set(PLOTVANE_PC_PREFIX "\${pcfiledir}/${plotvane_pc_to_prefix}")
foreach(pc IN ITEMS Plotvane PlotvaneControls)
    configure_file("${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in" "${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc" @ONLY)
    install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc" DESTINATION "${PLOTVANE_PKGCONFIG_DIR}")
endforeach()
