# cmake -DNAMES=a.palette,b.palette -P skin_palettes_check.cmake: orders the
# named palettes as the build does and prints the order it accepts.
include(${CMAKE_CURRENT_LIST_DIR}/../../skin-engine/skin_palettes.cmake)
string(REPLACE "," ";" names "${NAMES}")
vantelo_order_skin_palettes(ordered ${names})
list(JOIN ordered " " ordered)
message("ordered: ${ordered}")
