# The manual page from doc/satzwandlerei.6.in, with the version and the folder of the
# shipped files under a prefix. The build makes one for its own prefix (the tests read it);
# `cmake --install` makes the page it installs again, since only then is the prefix known
# (`--prefix`, `make install PREFIX=`, /usr in the Debian package).
#
# satz_configure_man_page(<output> <shared folder>) writes the page naming that folder.
function(satz_configure_man_page output shared)
    # A hyphen in a path is a minus sign in roff, so the path reads and copies as typed.
    string(REPLACE "-" "\\-" SATZ_SHARED_DIR_ROFF "${shared}/")
    configure_file(${SATZ_MAN_TEMPLATE} ${output} @ONLY)
endfunction()

# Run as an install script (the install code sets SATZ_MAN_STAGE, SATZ_MAN_TEMPLATE,
# PROJECT_VERSION, SATZ_INSTALL_DATADIR and SATZ_INSTALL_MANDIR before it): the page for the
# prefix of this install, compressed, into its manual folder.
if(DEFINED SATZ_MAN_STAGE)
    set(shared "${SATZ_INSTALL_DATADIR}/satzwandlerei")
    set(mandir "${SATZ_INSTALL_MANDIR}/man6")
    if(NOT IS_ABSOLUTE "${shared}")
        set(shared "${CMAKE_INSTALL_PREFIX}/${shared}")
    endif()
    if(NOT IS_ABSOLUTE "${mandir}")
        set(mandir "${CMAKE_INSTALL_PREFIX}/${mandir}")
    endif()
    satz_configure_man_page(${SATZ_MAN_STAGE}/satzwandlerei.6 "${shared}")
    # Compressed without a time stamp, so the same sources give the same file.
    execute_process(COMMAND gzip -9nc satzwandlerei.6
                    OUTPUT_FILE satzwandlerei.6.gz
                    WORKING_DIRECTORY ${SATZ_MAN_STAGE}
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip could not compress the manual page: ${failed}")
    endif()
    file(INSTALL DESTINATION "${mandir}" TYPE FILE FILES ${SATZ_MAN_STAGE}/satzwandlerei.6.gz)
endif()
