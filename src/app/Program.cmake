# The program: its main program file, its two window units and their definitions, which are
# compiled in as resources under :/definitions/.
file(GLOB program_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
add_executable(orders ${program_sources})
qt_add_resources(orders window_definitions
  PREFIX /definitions
  BASE ${CMAKE_CURRENT_SOURCE_DIR}
  FILES ${CMAKE_CURRENT_SOURCE_DIR}/Unit1.dfm ${CMAKE_CURRENT_SOURCE_DIR}/Unit2.dfm)
target_link_libraries(orders PRIVATE orders_controls)
