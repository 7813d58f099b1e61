# Removes exactly the files an install put in place, as its manifest lists
# them. The manifest holds them without DESTDIR: give the same DESTDIR as the
# install. Folders stay: they may have been there before.
#   [DESTDIR=...] cmake -DMANIFEST=build/install_manifest.txt -P cmake/uninstall.cmake
if(NOT MANIFEST OR NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "No install manifest (${MANIFEST}): nothing was installed from this build folder.")
endif()
file(STRINGS "${MANIFEST}" _files)
foreach(_installed IN LISTS _files)
    set(_file "$ENV{DESTDIR}${_installed}")
    if(IS_SYMLINK "${_file}" OR EXISTS "${_file}")
        message(STATUS "Removing ${_file}")
        file(REMOVE "${_file}")
        if(IS_SYMLINK "${_file}" OR EXISTS "${_file}")
            message(FATAL_ERROR "Cannot remove ${_file}")
        endif()
    else()
        message(STATUS "Already gone: ${_file}")
    endif()
endforeach()
