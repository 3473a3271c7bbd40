# Writes the program's Windows icon (an .ico) from the hicolor PNGs the Linux
# desktop uses, each kept whole as a PNG entry, as Windows reads them since
# Vista. It draws nothing: a size missing from hicolor is missing here.
#
#   cmake -DICON_DIR=<assets/icons/hicolor> -DSIZES="16;24;..." -DOUT=<file.ico> -P make_icon.cmake
#
# CMake cannot write a NUL byte, so the header goes through printf's octal
# escapes and the PNGs are appended to it unchanged.
foreach(variable ICON_DIR SIZES OUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_icon.cmake needs -D${variable}=...")
  endif()
endforeach()

# `value` as `bytes` little-endian octal escapes (\ooo), for printf.
function(little_endian value bytes out)
  set(escapes "")
  foreach(index RANGE 1 ${bytes})
    math(EXPR byte "${value} % 256")
    math(EXPR value "${value} / 256")
    math(EXPR first "${byte} / 64")
    math(EXPR second "${byte} / 8 % 8")
    math(EXPR third "${byte} % 8")
    string(APPEND escapes "\\${first}${second}${third}")
  endforeach()
  set(${out} "${escapes}" PARENT_SCOPE)
endfunction()

# The PNG's width from its header, checked against the size its folder names,
# and its colour: Windows takes PNG entries in 8-bit RGBA only.
function(check_png file size)
  file(READ ${file} header LIMIT 29 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  string(SUBSTRING "${header}" 48 4 depthAndColour)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${file} is not a PNG")
  endif()
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "${file} is ${width} x ${height}, not ${size} x ${size}")
  endif()
  if(NOT depthAndColour STREQUAL "0806")
    message(FATAL_ERROR "${file} is not 8-bit RGBA (depth and colour type ${depthAndColour})")
  endif()
endfunction()

list(LENGTH SIZES count)
little_endian(0 2 header)  # reserved
little_endian(1 2 type)    # an icon, not a cursor
little_endian(${count} 2 entries)
set(header "${header}${type}${entries}")

# The directory: one 16-byte entry per picture, then the pictures in its order.
math(EXPR offset "6 + 16 * ${count}")
set(pictures "")
foreach(size IN LISTS SIZES)
  set(png ${ICON_DIR}/${size}x${size}/apps/pocket-pastimes.png)
  check_png(${png} ${size})
  file(SIZE ${png} length)
  math(EXPR sideByte "${size} % 256")  # 256 is written as 0
  little_endian(${sideByte} 1 side)
  little_endian(0 2 paletteAndReserved)
  little_endian(1 2 planes)
  little_endian(32 2 bitsPerPixel)
  little_endian(${length} 4 bytes)
  little_endian(${offset} 4 where)
  string(APPEND header "${side}${side}${paletteAndReserved}${planes}${bitsPerPixel}${bytes}${where}")
  math(EXPR offset "${offset} + ${length}")
  list(APPEND pictures ${png})
endforeach()

get_filename_component(out_dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
execute_process(COMMAND printf "${header}" OUTPUT_FILE ${OUT}.header RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "printf could not write the icon's header")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${OUT}.header ${pictures}
  OUTPUT_FILE ${OUT}.partial RESULT_VARIABLE failed)
file(REMOVE ${OUT}.header)
if(failed)
  message(FATAL_ERROR "could not join the icon's pictures")
endif()
file(SIZE ${OUT}.partial written)
if(NOT written EQUAL offset)
  message(FATAL_ERROR "the icon has ${written} bytes, its directory says ${offset}")
endif()
file(RENAME ${OUT}.partial ${OUT})
