# The program: its main program file, its two window units and their definitions, which are
# compiled in as resources under :/definitions/.
#
# The units and the control registration form an object library, so that tests can build the
# real windows without the main program file. An object library rather than a static one: the
# control registration is a static initialiser that nothing refers to, which a static library
# would leave out of the link. Each program or test adds the definitions itself, so that a build
# can give the program another connection string than its tests.
add_library(orders_units OBJECT
  ${CMAKE_CURRENT_SOURCE_DIR}/Unit1.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Unit2.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ScreenReaderNames.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/RegisterControls.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/DatabaseStartUp.cpp)
target_include_directories(orders_units PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(orders_units PUBLIC orders_controls)
# The program's icon, for its windows where the desktop's icon theme has none (not installed).
file(GLOB program_icons ${PROJECT_SOURCE_DIR}/desktop/icons/${ORDERS_APPLICATION_ID}-*.png)
qt_add_resources(orders_units program_icon PREFIX /icons BASE ${PROJECT_SOURCE_DIR}/desktop/icons
  FILES ${program_icons})
include(${CMAKE_CURRENT_SOURCE_DIR}/WindowDefinitions.cmake)

# Replaces the connection string of the orders window's definition in this build's program, to
# point it at another database (see README); empty: the definition as it stands.
set(ORDERS_CONNECTION_STRING "" CACHE STRING
  "Connection string the program uses instead of the one its orders window's definition stores")

add_executable(orders ${CMAKE_CURRENT_SOURCE_DIR}/Project.cpp)
target_link_libraries(orders PRIVATE orders_units)
orders_add_window_definitions(orders "${ORDERS_CONNECTION_STRING}")
