# The diagram's Canvas on QPainter, a library of its own so that tests and benchmarks can
# paint the diagram into a QImage.
find_package(Qt6 REQUIRED COMPONENTS Gui)
add_library(vorlix_qtcanvas STATIC ${CMAKE_CURRENT_LIST_DIR}/qt_canvas.cpp)
target_include_directories(vorlix_qtcanvas PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vorlix_qtcanvas PUBLIC vorlix_diagram Qt6::Gui)
