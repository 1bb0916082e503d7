# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installation, desktop integration and the Debian package.
# Included by the top-level CMakeLists.txt after the programs' folders, so their targets exist.
include(GNUInstallDirs)

include(${CMAKE_CURRENT_LIST_DIR}/app_id.cmake)
# The day the release named by the project version was made; move it with the version.
set(VORLIX_RELEASE_DATE 2026-12-22)
string(SUBSTRING ${VORLIX_RELEASE_DATE} 0 4 VORLIX_RELEASE_YEAR)
set(_pkg ${CMAKE_CURRENT_LIST_DIR})
set(_icons ${PROJECT_SOURCE_DIR}/data/icons)
if(WIN32)
  # The Windows download is one folder to unpack anywhere: both programs at its top.
  set(_bindir .)
  set(VORLIX_EXAMPLES_DIR examples)
else()
  set(_bindir ${CMAKE_INSTALL_BINDIR})
  set(VORLIX_EXAMPLES_DIR ${CMAKE_INSTALL_DATADIR}/vorlix/examples)
endif()

install(TARGETS vorlix-header RUNTIME DESTINATION ${_bindir})

# The Windows programs' icon and version information (Explorer's Properties, Details), both
# from the project's one version: vorlix_version_resource(TARGET DESCRIPTION).
set(VORLIX_COMPANY "Vorlix developers")
set(VORLIX_COPYRIGHT "Copyright (C) ${VORLIX_RELEASE_YEAR} Vorlix developers. Licence: GPL-3.0-or-later, see LICENSES")
function(vorlix_version_resource target description)
  set(_program ${target})
  set(_description ${description})
  set(_company ${VORLIX_COMPANY})
  set(_copyright ${VORLIX_COPYRIGHT})
  configure_file(${_pkg}/windows/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
endfunction()
if(WIN32)
  vorlix_version_resource(vorlix-header "Vorlix header tool")
endif()

if(TARGET vorlix)
  # A window program everywhere: no console on Windows, an application bundle on macOS.
  set_target_properties(vorlix PROPERTIES
    WIN32_EXECUTABLE ON
    MACOSX_BUNDLE ON
    MACOSX_BUNDLE_BUNDLE_NAME Vorlix
    MACOSX_BUNDLE_GUI_IDENTIFIER ${VORLIX_APP_ID}
    MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION}
    MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION})
  if(WIN32)
    vorlix_version_resource(vorlix "Vorlix")
  endif()
  install(TARGETS vorlix
    RUNTIME DESTINATION ${_bindir}
    BUNDLE DESTINATION .)
endif()

if(UNIX AND NOT APPLE)
  configure_file(${_pkg}/${VORLIX_APP_ID}.metainfo.xml.in
    ${CMAKE_CURRENT_BINARY_DIR}/${VORLIX_APP_ID}.metainfo.xml @ONLY)
  if(TARGET vorlix)
    install(FILES ${_pkg}/${VORLIX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${VORLIX_APP_ID}.metainfo.xml
      DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    foreach(size 16 22 24 32 48 64 128 256)
      install(FILES ${_icons}/hicolor/${size}x${size}/vorlix.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${VORLIX_APP_ID}.png)
    endforeach()
    install(FILES ${_icons}/vorlix.svg
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
      RENAME ${VORLIX_APP_ID}.svg)
  endif()

  # Manual pages, gzipped as Debian keeps them (-n: no name or time stamp inside).
  set(_pages vorlix-header)
  if(TARGET vorlix)
    list(APPEND _pages vorlix)
  endif()
  set(VORLIX_MAN_EXAMPLES ".PP\nExample tables are in\n.I /usr/share/vorlix/examples\nwhen Vorlix came as a Debian package, else in\n.I share/vorlix/examples\nunder the prefix it was installed to.\n")
  find_program(GZIP_EXECUTABLE gzip REQUIRED)
  set(_gzipped)
  foreach(page ${_pages})
    configure_file(${_pkg}/${page}.1.in ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1 @ONLY)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz
      COMMAND ${GZIP_EXECUTABLE} -9 -n -f -k ${page}.1
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/man
      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1
      VERBATIM)
    list(APPEND _gzipped ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz)
  endforeach()
  add_custom_target(manpages ALL DEPENDS ${_gzipped})
  install(FILES ${_gzipped} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # Debian's doc folder: the licences of all the package holds (the compiled-in faces' too),
  # machine-readable, and the changelog, gzipped as Debian keeps it.
  set(_doc ${CMAKE_INSTALL_DATADIR}/doc/vorlix)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${_pkg}/debian/changelog > ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    DEPENDS ${_pkg}/debian/changelog
    VERBATIM)
  add_custom_target(changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  install(FILES ${_pkg}/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${_doc})
else()
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/LICENSES DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/qtcanvas/faces-notice.txt DESTINATION LICENSES)
endif()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${VORLIX_EXAMPLES_DIR}
  FILES_MATCHING PATTERN "*.txt" PATTERN "*.csv" PATTERN firmware EXCLUDE)
# The firmware example whole: a folder to copy into a firmware's repository.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/firmware DESTINATION ${VORLIX_EXAMPLES_DIR})

if(WIN32)
  # A Windows user's README (CR LF, for Notepad of any age; the developers' README.md travels
  # in the source archive), and beside the project's licences the notices of what the window
  # is built from: Qt's and QScintilla's, from the Qt for Windows it links
  # (tools/qt-windows/build keeps them).
  configure_file(${_pkg}/windows/README.txt.in ${CMAKE_CURRENT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)
  if(TARGET vorlix)
    install(DIRECTORY ${Qt6_DIR}/../../../licenses/ DESTINATION LICENSES)
  endif()
endif()

# cpack -G DEB (or: cmake --build build --target package); on Windows, cpack -G ZIP
# (tools/dev windows-zip): vorlix-<version>-windows-x86_64.zip.
set(CPACK_PACKAGE_NAME vorlix)
set(CPACK_PACKAGE_VENDOR "Vorlix")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "temperature table to C header for an ATtiny13 charger's firmware")
# Lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
  "Vorlix turns a short temperature table for a lead-acid battery charger built
on an ATtiny13 into the C header its firmware compiles: two base thresholds and
int8_t per-degree differences in PROGMEM, interpolated to every whole degree.
Its window shows the table, the header and a diagram of both threshold curves;
vorlix-header writes the same header from the command line for firmware builds.")
set(VORLIX_PACKAGE_CONTACT "Vorlix developers <developers@vorlix.org>" CACHE STRING
  "Maintainer named in the packages")
set(CPACK_PACKAGE_CONTACT ${VORLIX_PACKAGE_CONTACT})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME vorlix-${PROJECT_VERSION}-windows-x86_64)
  # The download packs the two programs only: tools/dev builds those, and the install step
  # does not build the tests and benchmarks first.
  set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the libraries; what is loaded by name at run time it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# cmake --build build --target screenshot: the README's picture of the window, drawn offscreen.
if(TARGET vorlix_app)
  add_executable(vorlix-screenshot EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/screenshot.cpp)
  target_link_libraries(vorlix-screenshot PRIVATE vorlix_app)
  set_target_properties(vorlix-screenshot PROPERTIES AUTORCC ON)
  target_sources(vorlix-screenshot PRIVATE ${PROJECT_SOURCE_DIR}/data/icons/icons.qrc)
  add_custom_target(screenshot
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_SOURCE_DIR}/docs
    COMMAND vorlix-screenshot ${PROJECT_SOURCE_DIR}/docs/vorlix.png
    COMMENT "Drawing docs/vorlix.png"
    VERBATIM)
endif()

# find_package(Vorlix) in a firmware's CMake build: share/vorlix/cmake, found under the prefix.
include(CMakePackageConfigHelpers)
set(_cmake_dir ${CMAKE_INSTALL_DATADIR}/vorlix/cmake)
file(RELATIVE_PATH VORLIX_CMAKE_TO_PREFIX /prefix/${_cmake_dir} /prefix)
set(VORLIX_PROGRAM ${_bindir}/vorlix-header${CMAKE_EXECUTABLE_SUFFIX})
configure_file(${_pkg}/cmake/VorlixConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/cmake/VorlixConfig.cmake @ONLY)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/cmake/VorlixConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/cmake/VorlixConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/cmake/VorlixConfigVersion.cmake
  DESTINATION ${_cmake_dir})
