# Wayland protocol code, generated at build time by wayland-scanner from the
# XML that libwayland-dev (the core protocol, wayland.xml) and
# wayland-protocols ship.
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)
pkg_check_modules(WAYLAND_SCANNER REQUIRED wayland-scanner)
pkg_check_modules(WAYLAND_PROTOCOLS REQUIRED wayland-protocols)
pkg_get_variable(HALVANE_WAYLAND_SCANNER wayland-scanner wayland_scanner)
pkg_get_variable(_wayland_core_dir wayland-scanner pkgdatadir)
pkg_get_variable(_wayland_protocols_dir wayland-protocols pkgdatadir)
set(HALVANE_WAYLAND_SCANNER ${HALVANE_WAYLAND_SCANNER} CACHE INTERNAL "wayland-scanner")
set(HALVANE_WAYLAND_CORE_XML ${_wayland_core_dir}/wayland.xml CACHE INTERNAL "The core protocol")
set(HALVANE_IDLE_NOTIFY_XML ${_wayland_protocols_dir}/staging/ext-idle-notify/ext-idle-notify-v1.xml
    CACHE INTERNAL "The compositor's idle notification")

# halvane_wayland_code(library client|server [CORE] PROTOCOLS xml...)
# An object library of the protocols' interface code and their headers for
# the side named, to link into the program that speaks them; CORE adds the
# core protocol's interface code (its headers come with libwayland), for a
# program that uses libwayland-client without linking it. The interfaces are
# hidden symbols, never exported.
function(halvane_wayland_code library side)
    cmake_parse_arguments(W "CORE" "" "PROTOCOLS" ${ARGN})
    set(_dir ${CMAKE_CURRENT_BINARY_DIR}/${library})
    file(MAKE_DIRECTORY ${_dir})
    set(_files)
    set(_xmls ${W_PROTOCOLS})
    if(W_CORE)
        list(APPEND _xmls ${HALVANE_WAYLAND_CORE_XML})
    endif()
    foreach(_xml ${_xmls})
        get_filename_component(_name ${_xml} NAME_WE)
        add_custom_command(OUTPUT ${_dir}/${_name}-protocol.c
            COMMAND ${HALVANE_WAYLAND_SCANNER} private-code ${_xml} ${_dir}/${_name}-protocol.c
            DEPENDS ${_xml} VERBATIM)
        list(APPEND _files ${_dir}/${_name}-protocol.c)
        if(_xml IN_LIST W_PROTOCOLS)
            add_custom_command(OUTPUT ${_dir}/${_name}-${side}-protocol.h
                COMMAND ${HALVANE_WAYLAND_SCANNER} ${side}-header ${_xml} ${_dir}/${_name}-${side}-protocol.h
                DEPENDS ${_xml} VERBATIM)
            list(APPEND _files ${_dir}/${_name}-${side}-protocol.h)
        endif()
    endforeach()
    add_library(${library} OBJECT ${_files})
    target_include_directories(${library} PUBLIC ${_dir})
endfunction()
