# Read by cpack before it makes a package. Without dpkg-shlibdeps CPack leaves
# every library out of Depends and says so only in passing: the package would
# install and then fail to start. Stop instead, naming what to install. The
# tools are looked for on PATH, where the shell that runs cpack finds them.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
    foreach(tool_and_package IN ITEMS "dpkg-shlibdeps:dpkg-dev" "file:file")
        string(REPLACE ":" ";" tool_and_package "${tool_and_package}")
        list(GET tool_and_package 0 tool)
        list(GET tool_and_package 1 package)
        find_program(SORVIK_FOUND_${tool} ${tool} NO_CACHE NO_DEFAULT_PATH PATHS ENV PATH)
        if(NOT SORVIK_FOUND_${tool})
            message(FATAL_ERROR "${tool} is missing: without it the package cannot name the "
                                "libraries it needs. Install the Debian package ${package} "
                                "(bash scripts/setup program installs it) and run cpack again.")
        endif()
    endforeach()
endif()
