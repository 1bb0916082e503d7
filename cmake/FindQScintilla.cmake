# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# QScintilla for Qt 6 ships neither a CMake package nor a pkg-config file: its header folder and
# library are looked for by name, and handed out as the imported target QScintilla::QScintilla.
# The target links Qt6::Widgets, so find Qt first.
find_path(QSCINTILLA_INCLUDE_DIR NAMES Qsci/qsciscintilla.h PATH_SUFFIXES qt6)
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(QScintilla REQUIRED_VARS QSCINTILLA_LIBRARY QSCINTILLA_INCLUDE_DIR)

if(QScintilla_FOUND AND NOT TARGET QScintilla::QScintilla)
  if(QSCINTILLA_LIBRARY MATCHES "\\.a$")
    # The static one built with Qt for Windows (tools/qt-windows/build): nothing to import, and
    # its printing comes from Qt's, linked with it.
    set(_qscintilla_definitions)
    set(_qscintilla_libraries Qt6::Widgets Qt6::PrintSupport)
  else()
    # Debian's library is a shared one: its headers are to import the symbols.
    set(_qscintilla_definitions QSCINTILLA_DLL)
    set(_qscintilla_libraries Qt6::Widgets)
  endif()
  add_library(QScintilla::QScintilla UNKNOWN IMPORTED)
  set_target_properties(QScintilla::QScintilla PROPERTIES
    IMPORTED_LOCATION "${QSCINTILLA_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${QSCINTILLA_INCLUDE_DIR}"
    INTERFACE_COMPILE_DEFINITIONS "${_qscintilla_definitions}"
    INTERFACE_LINK_LIBRARIES "${_qscintilla_libraries}")
endif()
mark_as_advanced(QSCINTILLA_INCLUDE_DIR QSCINTILLA_LIBRARY)
