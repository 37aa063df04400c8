# include() it for satz_link_whole(<target>): links the target with no shared objects, as
# a position-independent executable, the C and C++ libraries and curses from their
# archives (NCURSESW from pkg_check_modules). A start then maps one file, binds no symbols
# and copies no library's relocated data. Not for the sanitizers' builds, whose run-time
# libraries are shared objects.
function(satz_link_whole target)
    target_link_options(${target} PRIVATE -static-pie)
    target_link_libraries(${target} PRIVATE ${NCURSESW_STATIC_LIBRARIES})
endfunction()
