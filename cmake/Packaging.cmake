# The files of an installed tree besides the programs and their data (installed by their own
# folders), and the Debian package made of the whole tree (`cpack -G DEB` in the build folder).

install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/orvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# An example only: a user who wants the saver in every session copies it to
# ~/.config/autostart (a system-wide autostart entry would start it for every user).
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/orvane-autostart.desktop
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/orvane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "VELK")
# The version the program itself prints (`orvane --version`).
file(STRINGS ${CMAKE_SOURCE_DIR}/app/main.cpp ORVANE_VERSION_LINE
     REGEX "kVersion = \"VELK Orvane Screen Saver [0-9.]+\"")
string(REGEX MATCH "[0-9]+\\.[0-9]+" CPACK_PACKAGE_VERSION "${ORVANE_VERSION_LINE}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/main.cpp)
if(NOT CPACK_PACKAGE_VERSION)
    message(FATAL_ERROR "app/main.cpp names no version")
endif()
set(CPACK_PACKAGE_CONTACT "VELK Orvane maintainers <maintainers@users.noreply.c-seed-806476ee.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver for X11 desktops with sixteen effects")
# Lines of the package's long description, wrapped as Debian tools show them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "VELK Orvane Screen Saver watches how long the keyboard and the mouse are left"
    "alone and then covers the screen with one of sixteen effects (pictures,"
    "messages, calendars, clocks) until the user comes back. A small window chooses"
    "the effect and the time-out; a Setup dialog edits the picture, the message and"
    "its font, the speed, the colour, a sleep hot key and the screen corners. Video"
    "players that hold the desktop's screen saver off hold it off too.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY orvane)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link come from dpkg-shlibdeps; the fonts are read at run
# time through fontconfig, so one set of them is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-liberation")

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/;/build[^/]*/;/out/")
include(CPack)
