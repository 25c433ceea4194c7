# What `cmake --install` puts where (GNU directories under any prefix): the shared libraries with
# versioned SONAMEs, the C header, rptc.pc, the CMake package rptc::rptc, the Java jar, the
# font-metrics tool and the examples' sources.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(RPT_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/rptc)
set(RPT_INSTALL_JAVADIR ${CMAKE_INSTALL_DATADIR}/java)

# rpt_install_shared_library(TARGET [EXPORT])
# Gives the library its SONAME (lib<name>.so.<major>) and installs it with its name link; EXPORT
# also makes it a target of the CMake package. Libraries of the project find each other beside
# themselves, wherever the prefix is.
function(rpt_install_shared_library target)
  cmake_parse_arguments(I "EXPORT" "" "" ${ARGN})
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    INSTALL_RPATH "$ORIGIN")
  if(I_EXPORT)
    rpt_consumer_link_flags(flags)
    if(flags)
      target_link_options(${target} INTERFACE "$<INSTALL_INTERFACE:${flags}>")
    endif()
    install(TARGETS ${target} EXPORT rptcTargets
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
      INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  else()
    install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endif()
  set_property(GLOBAL APPEND PROPERTY RPT_INSTALLED_LIBRARIES ${target})
endfunction()

# rpt_install_jar(TARGET JAR CLASSES dir PACKAGES name... DEPENDS file...)
# Packs the compiled packages found under CLASSES into JAR (built by TARGET) and installs it in
# share/java.
function(rpt_install_jar target jar)
  cmake_parse_arguments(J "" "CLASSES" "PACKAGES;DEPENDS" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${jar})
  set(contents "")
  foreach(package ${J_PACKAGES})
    list(APPEND contents -C ${J_CLASSES} ${package})
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${out}
    COMMAND ${Java_JAR_EXECUTABLE} --create --file ${out} ${contents}
    DEPENDS ${J_DEPENDS}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${out})
  install(FILES ${out} DESTINATION ${RPT_INSTALL_JAVADIR})
endfunction()

# The link flags a program needs to use this build's librptc: a library built with the sanitizers
# needs their runtime linked into the program, ahead of every other library, the way the project
# links its own programs, and found where the compiler keeps it (clang's shared runtime).
function(rpt_consumer_link_flags out)
  get_directory_property(options DIRECTORY ${PROJECT_SOURCE_DIR} LINK_OPTIONS)
  list(FILTER options INCLUDE REGEX "^-(fsanitize=|shared-libs?a?san$|static-libs?a?san$|Wl,-rpath,)")
  set(${out} "${options}" PARENT_SCOPE)
endfunction()

# rptc.pc, with the prefix found from the file's own place so that the tree can be installed under
# any prefix (cmake --install --prefix) or moved.
function(rpt_install_pkgconfig)
  set(pcdir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    set(PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
    set(PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
    set(PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
  else()
    file(RELATIVE_PATH up "/prefix/${pcdir}" "/prefix")
    string(REGEX REPLACE "/$" "" up "${up}")
    set(PC_PREFIX "\${pcfiledir}/${up}")
    set(PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
    set(PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
  endif()
  rpt_consumer_link_flags(flags)
  list(JOIN flags " " PC_LINK_FLAGS)
  string(STRIP "-L\${libdir} -lrptc ${PC_LINK_FLAGS}" PC_LIBS)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/rptc.pc.in ${PROJECT_BINARY_DIR}/rptc.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/rptc.pc DESTINATION ${pcdir})
endfunction()

# find_package(rptc) gives the imported target rptc::rptc.
function(rpt_install_cmake_package)
  install(EXPORT rptcTargets NAMESPACE rptc:: DESTINATION ${RPT_INSTALL_CMAKEDIR})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/rptcConfig.cmake.in
    ${PROJECT_BINARY_DIR}/rptcConfig.cmake INSTALL_DESTINATION ${RPT_INSTALL_CMAKEDIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/rptcConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/rptcConfig.cmake ${PROJECT_BINARY_DIR}/rptcConfigVersion.cmake
    DESTINATION ${RPT_INSTALL_CMAKEDIR})
endfunction()

# Called once, after every part is added: what belongs to the project as a whole.
function(rpt_install_project)
  if(NOT TARGET rptc)
    return()
  endif()
  # The platform library, once it is a shared library, is installed beside the engine library that
  # links it, under whichever of its target names the platform folder uses.
  get_property(installed GLOBAL PROPERTY RPT_INSTALLED_LIBRARIES)
  foreach(platform rptplatform rpt_platform)
    if(TARGET ${platform} AND NOT ${platform} IN_LIST installed)
      get_target_property(aliased ${platform} ALIASED_TARGET)
      if(aliased)
        continue()  # the other name is the library itself
      endif()
      get_target_property(type ${platform} TYPE)
      if(type STREQUAL "SHARED_LIBRARY")
        rpt_install_shared_library(${platform})
      endif()
    endif()
  endforeach()

  install(FILES ${PROJECT_SOURCE_DIR}/runtime/include/rptc.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  rpt_install_pkgconfig()
  rpt_install_cmake_package()

  set(docs ${CMAKE_INSTALL_DOCDIR}/examples)
  install(FILES ${PROJECT_SOURCE_DIR}/examples/c/invoice.c ${PROJECT_SOURCE_DIR}/examples/c/CMakeLists.txt
    DESTINATION ${docs}/c)
  install(FILES ${PROJECT_SOURCE_DIR}/examples/java/Invoice.java DESTINATION ${docs}/java)
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/examples/make_fonts.sh DESTINATION ${docs})
endfunction()
