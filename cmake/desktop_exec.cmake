# desktop_exec_argument(OUT PATH): PATH as one argument of a desktop entry's Exec key. A path of
# plain characters stays as it is; any other goes in double quotes with ", `, $ and \ escaped,
# and then, as for every string value, each \ doubled. A % is always doubled.
function(desktop_exec_argument out path)
    string(REPLACE "%" "%%" value "${path}")
    if(NOT value MATCHES "^[-A-Za-z0-9_./+%]*$")
        string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" value "${value}")
        string(REPLACE "\\" "\\\\" value "${value}")
        set(value "\"${value}\"")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
