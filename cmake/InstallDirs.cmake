# The folders of an installed tree. The programs a user starts go to bin, the programs they
# start in turn (the activity monitor, the help viewer) to a folder of their own, the help
# topics to share/orvane. The programs find each other relative to their own executable (see
# platform/core/InstallLayout.h), so the relative paths between the folders are built in.
include(GNUInstallDirs)

set(ORVANE_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(ORVANE_INSTALL_HELPERDIR ${CMAKE_INSTALL_LIBEXECDIR}/orvane)
set(ORVANE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/orvane)

# The relative path from folder `from` to folder `to` of the installed tree (each relative to
# the prefix, or absolute).
function(orvane_relative_dir out from to)
    foreach(var from to)
        if(IS_ABSOLUTE "${${var}}")
            set(${var}_full "${${var}}")
        else()
            set(${var}_full "/prefix/${${var}}")
        endif()
    endforeach()
    file(RELATIVE_PATH rel "${from_full}" "${to_full}")
    set(${out} "${rel}" PARENT_SCOPE)
endfunction()

orvane_relative_dir(ORVANE_HELPERS_FROM_PROGRAMS ${ORVANE_INSTALL_BINDIR} ${ORVANE_INSTALL_HELPERDIR})
orvane_relative_dir(ORVANE_DATA_FROM_PROGRAMS ${ORVANE_INSTALL_BINDIR} ${ORVANE_INSTALL_DATADIR})
orvane_relative_dir(ORVANE_DATA_FROM_HELPERS ${ORVANE_INSTALL_HELPERDIR} ${ORVANE_INSTALL_DATADIR})
