# orvane_wayland_protocol(TARGET target XML file.xml)
# Generates the client header and the interface code of a Wayland protocol with wayland-scanner
# into the build folder and adds them to `target` (a library or program in C or C++); the header
# is included as "<protocol>-client-protocol.h".
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

function(orvane_wayland_protocol)
    cmake_parse_arguments(P "" "TARGET;XML" "" ${ARGN})
    get_filename_component(name ${P_XML} NAME_WE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/protocols)
    set(header ${dir}/${name}-client-protocol.h)
    set(code ${dir}/${name}-protocol.c)
    add_custom_command(OUTPUT ${header}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${WAYLAND_SCANNER} client-header ${P_XML} ${header}
        DEPENDS ${P_XML} VERBATIM)
    add_custom_command(OUTPUT ${code}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${WAYLAND_SCANNER} private-code ${P_XML} ${code}
        DEPENDS ${P_XML} VERBATIM)
    target_sources(${P_TARGET} PRIVATE ${header} ${code})
    target_include_directories(${P_TARGET} PRIVATE ${dir})
endfunction()
