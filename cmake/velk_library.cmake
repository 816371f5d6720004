# SPDX-License-Identifier: Apache-2.0
# velk_library(NAME EXPORT_NAME MAP SOURCES...) - one of the project's
# libraries: target NAME (alias velk::EXPORT_NAME) built from SOURCES, its
# headers found from the source tree (and from include/velk once
# installed), versioned as the project, and in a shared build linked with
# the version script MAP (a path relative to the calling folder): the
# functions the public headers mark VELK_EXPORT, under version node VELK_0,
# and nothing else (the test package.symbols checks the script against the
# headers). A static archive has no dynamic symbol table, so the script
# applies to a shared build only.
function(velk_library name export_name map)
  add_library(${name} ${ARGN})
  add_library(velk::${export_name} ALIAS ${name})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/velk>
  )
  set_target_properties(${name} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    EXPORT_NAME ${export_name}
  )
  get_target_property(_type ${name} TYPE)
  if(_type STREQUAL "SHARED_LIBRARY")
    set(_map "${CMAKE_CURRENT_SOURCE_DIR}/${map}")
    target_link_options(${name} PRIVATE "LINKER:--version-script=${_map}")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${_map}")
  endif()
endfunction()
