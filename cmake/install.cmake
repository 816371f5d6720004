# SPDX-License-Identifier: Apache-2.0
# Install rules, the CMake package and the pkg-config files of libvelkcore
# and libvelkgsm.
#
#   cmake --install <build> --prefix P
#
# lays out (LIBDIR and BINDIR as GNUInstallDirs gives them, usually lib, bin):
#
#   P/LIBDIR/libvelkcore.so.0.1.0, .so.0, .so    (or libvelkcore.a, static build)
#   P/LIBDIR/libvelkgsm.so.0.1.0, .so.0, .so     (or libvelkgsm.a)
#   P/include/velk/{core,codec,gsm}/*.h public headers (and gsm/*.def, the
#                                                rows gsm/*.h include)
#   P/LIBDIR/cmake/velk/velkConfig*.cmake, velkTargets*.cmake
#   P/LIBDIR/pkgconfig/velkcore.pc, velkgsm.pc
#   P/BINDIR/tlv_test                            the check program
#   P/BINDIR/velk-decode                         the decoder (when built)
#   P/BINDIR/velk-encode                         its other direction (likewise)
#   P/DOCDIR/LICENSE                             the licence (share/doc/velk)
#
# Components: "runtime" (shared objects, tlv_test, velk-decode, velk-encode) and "development"
# (headers, link symlinks, static archives, CMake and pkg-config files);
# a plain install installs both.

include(CMakePackageConfigHelpers)
include("${CMAKE_CURRENT_LIST_DIR}/velk_headers.cmake")

set(VELK_CMAKE_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/velk")
set(VELK_INCLUDE_INSTALL_DIR "${CMAKE_INSTALL_INCLUDEDIR}/velk")

# ---------------------------------------------------------------------------
# Run paths of the installed binaries: libvelkgsm finds libvelkcore beside
# itself, tlv_test finds both in LIBDIR, wherever the prefix is. Not needed
# (and left out) when LIBDIR is one the dynamic loader searches anyway, as
# /usr/lib/<multiarch> is for a /usr install.
# ---------------------------------------------------------------------------
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set(_velk_bin_rpath "${CMAKE_INSTALL_FULL_LIBDIR}")
else()
  file(RELATIVE_PATH _velk_rel "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(_velk_bin_rpath "$ORIGIN/${_velk_rel}")
endif()
set(_velk_system_dirs ${CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES} ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES})
list(FIND _velk_system_dirs "${CMAKE_INSTALL_FULL_LIBDIR}" _velk_system_libdir)
if(BUILD_SHARED_LIBS AND _velk_system_libdir EQUAL -1)
  set_target_properties(velkgsm PROPERTIES INSTALL_RPATH "$ORIGIN")
  foreach(_velk_prog IN ITEMS tlv_test velk-decode velk-encode)
    if(TARGET ${_velk_prog})
      set_target_properties(${_velk_prog} PROPERTIES INSTALL_RPATH "${_velk_bin_rpath}")
    endif()
  endforeach()
endif()

# ---------------------------------------------------------------------------
# Libraries, check program, headers
# ---------------------------------------------------------------------------
install(TARGETS velkcore velkgsm
  EXPORT velkTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    COMPONENT runtime
    NAMELINK_COMPONENT development
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    COMPONENT development
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
    COMPONENT runtime
)

foreach(_velk_prog IN ITEMS tlv_test velk-decode velk-encode)
  if(TARGET ${_velk_prog})
    install(TARGETS ${_velk_prog} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT runtime)
  endif()
endforeach()

install(FILES "${PROJECT_SOURCE_DIR}/LICENSE"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT runtime)

install(FILES ${VELK_CORE_PUBLIC_HEADERS}
  DESTINATION "${VELK_INCLUDE_INSTALL_DIR}/core" COMPONENT development)
install(FILES ${VELK_CODEC_PUBLIC_HEADERS}
  DESTINATION "${VELK_INCLUDE_INSTALL_DIR}/codec" COMPONENT development)
install(FILES ${VELK_PROTO_PUBLIC_HEADERS} ${VELK_PROTO_PUBLIC_DEFS}
  DESTINATION "${VELK_INCLUDE_INSTALL_DIR}/gsm" COMPONENT development)

# ---------------------------------------------------------------------------
# CMake package: find_package(velk CONFIG) -> velk::core, velk::gsm
# ---------------------------------------------------------------------------
install(EXPORT velkTargets
  NAMESPACE velk::
  FILE velkTargets.cmake
  DESTINATION "${VELK_CMAKE_INSTALL_DIR}"
  COMPONENT development
)
configure_package_config_file(
  "${CMAKE_CURRENT_LIST_DIR}/velkConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/velk-package/velkConfig.cmake"
  INSTALL_DESTINATION "${VELK_CMAKE_INSTALL_DIR}"
  NO_SET_AND_CHECK_MACRO
)
# The SONAME carries the major version, so the package promises what the
# SONAME promises: any release of the same major version will do.
write_basic_package_version_file(
  "${PROJECT_BINARY_DIR}/velk-package/velkConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}"
  COMPATIBILITY SameMajorVersion
)
install(FILES
  "${PROJECT_BINARY_DIR}/velk-package/velkConfig.cmake"
  "${PROJECT_BINARY_DIR}/velk-package/velkConfigVersion.cmake"
  DESTINATION "${VELK_CMAKE_INSTALL_DIR}"
  COMPONENT development
)

# ---------------------------------------------------------------------------
# pkg-config files
#
# The prefix is only known at install time (cmake --install --prefix P may
# differ from CMAKE_INSTALL_PREFIX), so the templates are filled in twice:
# now with everything but the paths, and by the install script with the
# prefix it installs into. The install step only reads the build tree, so
# several installs from one build may run at once.
#
# A static archive cannot name its own dependencies; in a static build the
# C++ runtime the libraries are written against goes on the Libs line, so
# that `pkg-config --libs velkgsm` links a C program the same way in both
# builds.
# ---------------------------------------------------------------------------
set(VELK_PC_STATIC_LIBS "")
if(NOT BUILD_SHARED_LIBS)
  set(_velk_rt ${CMAKE_CXX_IMPLICIT_LINK_LIBRARIES})
  if(CMAKE_C_IMPLICIT_LINK_LIBRARIES)
    list(REMOVE_ITEM _velk_rt ${CMAKE_C_IMPLICIT_LINK_LIBRARIES})
  endif()
  list(REMOVE_DUPLICATES _velk_rt)
  foreach(_velk_l IN LISTS _velk_rt)
    if(_velk_l MATCHES "^-" OR IS_ABSOLUTE "${_velk_l}")
      string(APPEND VELK_PC_STATIC_LIBS " ${_velk_l}")
    else()
      string(APPEND VELK_PC_STATIC_LIBS " -l${_velk_l}")
    endif()
  endforeach()
endif()
foreach(_velk_v IN ITEMS PREFIX LIBDIR INCLUDEDIR)
  set(VELK_PC_${_velk_v} "@VELK_PC_${_velk_v}@")
endforeach()
foreach(_velk_pc IN ITEMS velkcore velkgsm)
  configure_file("${CMAKE_CURRENT_LIST_DIR}/${_velk_pc}.pc.in"
    "${PROJECT_BINARY_DIR}/velk-package/${_velk_pc}.pc.in" @ONLY)
endforeach()

install(CODE "
set(_velk_pc_templates \"${PROJECT_BINARY_DIR}/velk-package\")
set(_velk_pc_libdir \"${CMAKE_INSTALL_LIBDIR}\")
set(_velk_pc_includedir \"${VELK_INCLUDE_INSTALL_DIR}\")
" COMPONENT development)
install(CODE [[
set(VELK_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
if(IS_ABSOLUTE "${_velk_pc_libdir}")
  set(VELK_PC_LIBDIR "${_velk_pc_libdir}")
else()
  set(VELK_PC_LIBDIR "\${prefix}/${_velk_pc_libdir}")
  set(_velk_pc_libdir "${CMAKE_INSTALL_PREFIX}/${_velk_pc_libdir}")
endif()
if(IS_ABSOLUTE "${_velk_pc_includedir}")
  set(VELK_PC_INCLUDEDIR "${_velk_pc_includedir}")
else()
  set(VELK_PC_INCLUDEDIR "\${prefix}/${_velk_pc_includedir}")
endif()
foreach(_velk_pc IN ITEMS velkcore velkgsm)
  file(READ "${_velk_pc_templates}/${_velk_pc}.pc.in" _velk_text)
  string(CONFIGURE "${_velk_text}" _velk_text @ONLY)
  set(_velk_out "$ENV{DESTDIR}${_velk_pc_libdir}/pkgconfig/${_velk_pc}.pc")
  message(STATUS "Installing: ${_velk_out}")
  file(WRITE "${_velk_out}" "${_velk_text}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_velk_out}")
endforeach()
]] COMPONENT development)
