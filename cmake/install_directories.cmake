# Read by the install script (cmake --install, `make install`), for the directories below the
# prefix that an install makes. Before any file, tamborel_note_missing_directories() notes which
# of the destinations (TAMBOREL_INSTALL_DIRS, relative to the prefix) and of the directories
# between them and the prefix are missing. After the last file,
# tamborel_settle_made_directories() gives those now made rwxr-xr-x whatever the umask (a
# set-group-ID bit taken from the directory above stays), and writes them, with the ones an
# earlier install into the same prefix made, to TAMBOREL_DIRECTORY_RECORD for `make uninstall`.
# A directory that was there keeps its mode, owner and group.

# The prefix as the files are put under it, without a slash at the end ("" for /).
function(tamborel_install_root out)
    string(REGEX REPLACE "/+$" "" root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    set(${out} "${root}" PARENT_SCOPE)
endfunction()

# Each destination below the prefix, and every directory between it and the prefix.
function(tamborel_destination_chains out)
    set(chains "")
    foreach(destination IN LISTS TAMBOREL_INSTALL_DIRS)
        if(IS_ABSOLUTE "${destination}")
            continue() # not below the prefix: not the install's to make or remove
        endif()
        set(path "")
        string(REPLACE "/" ";" parts "${destination}")
        foreach(part IN LISTS parts)
            if(part STREQUAL "" OR part STREQUAL ".")
                continue()
            endif()
            if(path STREQUAL "")
                set(path "${part}")
            else()
                set(path "${path}/${part}")
            endif()
            list(APPEND chains "${path}")
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES chains)
    set(${out} "${chains}" PARENT_SCOPE)
endfunction()

function(tamborel_note_missing_directories)
    tamborel_install_root(root)
    tamborel_destination_chains(chains)
    set(missing "")
    foreach(dir IN LISTS chains)
        if(NOT IS_DIRECTORY "${root}/${dir}")
            list(APPEND missing "${root}/${dir}")
        endif()
    endforeach()
    set(TAMBOREL_MISSING_DIRS "${missing}" PARENT_SCOPE)
endfunction()

function(tamborel_settle_made_directories)
    tamborel_install_root(root)
    tamborel_destination_chains(chains)
    # Every file went into a listed destination: one that is not would be made unnoticed.
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        string(FIND "${file}" "${root}/" at)
        if(NOT at EQUAL 0)
            continue()
        endif()
        string(LENGTH "${root}/" length)
        string(SUBSTRING "${file}" ${length} -1 relative)
        get_filename_component(dir "${relative}" DIRECTORY)
        list(FIND chains "${dir}" known)
        if(known EQUAL -1)
            message(FATAL_ERROR "${file} is installed into ${dir}, which cmake/install.cmake "
                                "leaves out of TAMBOREL_INSTALL_DIRS")
        endif()
    endforeach()

    set(made "")
    foreach(dir IN LISTS TAMBOREL_MISSING_DIRS)
        if(IS_DIRECTORY "${dir}")
            list(APPEND made "${dir}")
        endif()
    endforeach()
    if(made)
        # chmod(1) rather than file(CHMOD): it keeps a directory's set-group-ID bit.
        execute_process(COMMAND chmod u=rwx,go=rx ${made} RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "cannot set the modes of the directories made: ${made}")
        endif()
    endif()

    # An earlier install's into the same prefix still count, as long as they are there.
    if(EXISTS "${TAMBOREL_DIRECTORY_RECORD}")
        file(STRINGS "${TAMBOREL_DIRECTORY_RECORD}" earlier)
        foreach(dir IN LISTS earlier)
            string(FIND "${dir}" "${root}/" at)
            if(at EQUAL 0 AND IS_DIRECTORY "${dir}")
                list(APPEND made "${dir}")
            endif()
        endforeach()
    endif()
    list(REMOVE_DUPLICATES made)
    list(SORT made)
    list(JOIN made "\n" lines)
    if(made)
        string(APPEND lines "\n")
    endif()
    file(WRITE "${TAMBOREL_DIRECTORY_RECORD}" "${lines}")
endfunction()
