# Run at install time, when the prefix is known: the desktop entry for the
# configuration dialog, its Exec naming the executable where this
# installation puts it. Set before: VANTELLE_DESKTOP_TEMPLATE,
# VANTELLE_DESKTOP_ENTRY (the file to write), VANTELLE_BINDIR and
# VANTELLE_APPLICATIONS_DIR (relative to the prefix).
set(executable "${CMAKE_INSTALL_PREFIX}/${VANTELLE_BINDIR}/vantelle")
if(executable MATCHES "[\r\n]")
  message(FATAL_ERROR "vantelle: the install prefix holds a line break: ${CMAKE_INSTALL_PREFIX}")
endif()
# Exec quoting of desktop entries: within double quotes a backslash, a
# double quote, a backquote and a dollar sign take a backslash; the value's
# own escapes then double every backslash; a per cent sign is doubled.
string(REPLACE "\\" "\\\\" quoted "${executable}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(VANTELLE_EXEC "\"${quoted}\"")
configure_file("${VANTELLE_DESKTOP_TEMPLATE}" "${VANTELLE_DESKTOP_ENTRY}" @ONLY)
file(INSTALL "${VANTELLE_DESKTOP_ENTRY}"
  DESTINATION "${CMAKE_INSTALL_PREFIX}/${VANTELLE_APPLICATIONS_DIR}")
