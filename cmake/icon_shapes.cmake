# The window icon is drawn in code from the rectangles of the game's own SVG icon: this reads
# them, in order, into a table for src/hosts/sdl/window_icon.cpp. Only what the icon uses is
# understood: the viewBox's size, <rect> with x, y, width, height, fill and stroke, and one
# stroke-width for all.
#   tamborel_icon_shapes(<svg file> <output .cpp>)

# #rgb or #rrggbb as 0xRRGGBB; "none" as an empty string.
function(tamborel_icon_colour text out)
    if(text MATCHES "^#([0-9a-fA-F])([0-9a-fA-F])([0-9a-fA-F])$")
        set(text "#${CMAKE_MATCH_1}${CMAKE_MATCH_1}${CMAKE_MATCH_2}${CMAKE_MATCH_2}${CMAKE_MATCH_3}${CMAKE_MATCH_3}")
    endif()
    if(text MATCHES "^#([0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F])$")
        set(${out} "0x${CMAKE_MATCH_1}" PARENT_SCOPE)
    elseif(text STREQUAL "none")
        set(${out} "" PARENT_SCOPE)
    else()
        message(FATAL_ERROR "the icon's colour '${text}' is neither #rgb, #rrggbb nor none")
    endif()
endfunction()

# The value of attribute <name> in <element>, or <default>.
function(tamborel_icon_attribute element name default out)
    if(element MATCHES "[ \t\n]${name}=\"([^\"]*)\"")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out} "${default}" PARENT_SCOPE)
    endif()
endfunction()

function(tamborel_icon_shapes svg output)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${svg})
    file(READ ${svg} text)
    if(NOT text MATCHES "viewBox=\"0 0 ([0-9]+) ([0-9]+)\"" OR NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2)
        message(FATAL_ERROR "${svg}: a square viewBox from 0 0 is expected")
    endif()
    set(size ${CMAKE_MATCH_1})
    set(stroke_width 1)
    if(text MATCHES "stroke-width=\"([0-9.]+)\"")
        set(stroke_width ${CMAKE_MATCH_1})
    endif()
    string(REGEX MATCHALL "<rect[^>]*>" rects "${text}")
    set(rows "")
    foreach(rect IN LISTS rects)
        foreach(name x y width height)
            tamborel_icon_attribute("${rect}" ${name} 0 ${name})
        endforeach()
        tamborel_icon_attribute("${rect}" fill "#000" fill)
        tamborel_icon_attribute("${rect}" stroke "none" stroke)
        tamborel_icon_colour("${fill}" fill)
        tamborel_icon_colour("${stroke}" stroke)
        if(stroke STREQUAL "")
            set(stroke "0x000000, false")
        else()
            set(stroke "${stroke}, true")
        endif()
        string(APPEND rows "        {${x}, ${y}, ${width}, ${height}, ${fill}, ${stroke}},\n")
    endforeach()
    file(CONFIGURE OUTPUT ${output} CONTENT [[
// Made by cmake/icon_shapes.cmake from data/tamborel.svg: change that, not this.
#include "hosts/sdl/window_icon.hpp"

IconArt gameIconArt() {
    static constexpr IconShape Shapes[] = {
@rows@    };
    return {@size@, @stroke_width@f, Shapes};
}
]] @ONLY)
endfunction()
