# Installs the build into a fresh prefix (with a blank in its name, which the
# desktop entry must quote), checks what lands where, then uninstalls it as
# the README says, by the files install_manifest.txt lists.
# cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
function(fail message)
  message(FATAL_ERROR "install check: ${message}")
endfunction()

# The build's manifest may be a real installation's, which the user
# uninstalls by: it is put back as it was.
set(manifest "${BUILD_DIR}/install_manifest.txt")
set(earlier_manifest "")
if(EXISTS "${manifest}")
  file(READ "${manifest}" earlier_manifest)
endif()
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE installed OUTPUT_QUIET)
file(STRINGS "${manifest}" listed)
if(earlier_manifest STREQUAL "")
  file(REMOVE "${manifest}")
else()
  file(WRITE "${manifest}" "${earlier_manifest}")
endif()
if(NOT installed EQUAL 0)
  fail("cmake --install failed")
endif()

set(executable "${PREFIX}/bin/vantelle")
set(entry "${PREFIX}/share/applications/vantelle.desktop")
set(icon "${PREFIX}/share/icons/hicolor/32x32/apps/vantelle.png")
foreach(file IN ITEMS "${executable}" "${entry}" "${icon}")
  if(NOT EXISTS "${file}")
    fail("${file} is missing")
  endif()
endforeach()

execute_process(COMMAND "${executable}" --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "^vantelle [0-9]")
  fail("the installed executable does not run: '${version}'")
endif()

file(STRINGS "${entry}" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=\"${executable}\" /c")
  fail("the desktop entry runs '${exec}'")
endif()
file(STRINGS "${entry}" icon_name REGEX "^Icon=")
if(NOT icon_name STREQUAL "Icon=vantelle")
  fail("the desktop entry shows '${icon_name}'")
endif()

# The PNG signature, then IHDR: 32 x 32, 8 bits, RGBA.
file(READ "${icon}" header LIMIT 26 HEX)
if(NOT header STREQUAL "89504e470d0a1a0a0000000d4948445200000020000000200806")
  fail("the icon is no 32 x 32 RGBA PNG: ${header}")
endif()

foreach(file IN ITEMS "${executable}" "${entry}" "${icon}")
  if(NOT file IN_LIST listed)
    fail("install_manifest.txt does not list ${file}")
  endif()
endforeach()
file(REMOVE ${listed})
file(GLOB_RECURSE left "${PREFIX}/*")
if(left)
  fail("uninstalling by the manifest leaves ${left}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
