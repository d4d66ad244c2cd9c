# The program: its main program file, its two window units and their definitions, which are
# compiled in as resources under :/definitions/.
#
# The units, the control registration and the definitions form an object library, so that tests
# can build the real windows without the main program file. An object library rather than a
# static one: the control registration is a static initialiser that nothing refers to, which a
# static library would leave out of the link.
add_library(orders_units OBJECT
  ${CMAKE_CURRENT_SOURCE_DIR}/Unit1.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Unit2.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/RegisterControls.cpp)
target_include_directories(orders_units PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(orders_units PUBLIC orders_controls)
qt_add_resources(orders_units window_definitions
  PREFIX /definitions
  BASE ${CMAKE_CURRENT_SOURCE_DIR}
  FILES ${CMAKE_CURRENT_SOURCE_DIR}/Unit1.dfm ${CMAKE_CURRENT_SOURCE_DIR}/Unit2.dfm)

add_executable(orders ${CMAKE_CURRENT_SOURCE_DIR}/Project.cpp)
target_link_libraries(orders PRIVATE orders_units)
