# A layer's face: a folder of the build tree holding symbolic links to just
# the files and folders of the source tree that the layer may include, at
# their own relative paths. A library whose include root is its face fails
# to compile an include across its boundary, instead of relying on review.
#
# layer_face(NAME PATH...) makes ${CMAKE_BINARY_DIR}/faces/NAME afresh at
# configure time; PATH is a file or folder relative to the source tree.
function(layer_face name)
  set(face ${CMAKE_BINARY_DIR}/faces/${name})
  # A link named in an earlier configuration may be gone from the list.
  file(REMOVE_RECURSE ${face})
  foreach(path IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${path})
      message(FATAL_ERROR "layer face ${name}: no ${path} in the source tree")
    endif()
    get_filename_component(folder ${face}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${face}/${path} SYMBOLIC)
  endforeach()
endfunction()
