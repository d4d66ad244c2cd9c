# The two window definitions, compiled into a program as resources under :/definitions/.
#
#   orders_add_window_definitions(TARGET CONNECTION_STRING)
#
# With an empty CONNECTION_STRING the definitions go in exactly as they stand. Otherwise the
# orders window's definition goes in with its stored connection string replaced by
# CONNECTION_STRING: that is how a build points the program at another database, such as a
# team's server, while the definitions stay the program's whole configuration.

# Refuses a connection string that holds a password: it would ship inside the program, readable
# by anyone who has the program file.
function(orders_check_connection_string_has_no_password connection_string)
  string(TOLOWER "${connection_string}" lowered)
  if(lowered MATCHES "(password|pwd)[ \t]*=" OR lowered MATCHES "://[^/@?]*:[^/@?]*@")
    message(FATAL_ERROR
      "The connection string holds a password, which would ship inside the program in the clear. "
      "Leave it out: libpq reads it from the user's password file (~/.pgpass, or the file "
      "PGPASSFILE names), from a service file, or the server trusts the system's own login "
      "(peer or GSS authentication).")
  endif()
  if(connection_string MATCHES "[\r\n]")
    message(FATAL_ERROR "The connection string must be one line.")
  endif()
endfunction()

# Writes `output`: the definition `input` with the value of its one ConnectionString setting
# replaced, written as a definition's quoted text.
function(orders_write_definition_with_connection_string input output connection_string)
  set(setting "ConnectionString = '")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${input}")
  file(READ "${input}" definition)
  string(FIND "${definition}" "${setting}" setting_start)
  if(setting_start EQUAL -1)
    message(FATAL_ERROR "${input} stores no ConnectionString to replace.")
  endif()
  string(LENGTH "${setting}" setting_length)
  math(EXPR value_start "${setting_start} + ${setting_length}")
  string(SUBSTRING "${definition}" ${value_start} -1 rest)
  string(FIND "${rest}" "\n" line_end)
  string(SUBSTRING "${rest}" 0 ${line_end} stored_value)
  if(NOT stored_value MATCHES "'\r?$")
    message(FATAL_ERROR "The ConnectionString of ${input} is not one quoted text on its line.")
  endif()
  string(SUBSTRING "${definition}" 0 ${setting_start} before)
  string(SUBSTRING "${rest}" ${line_end} -1 after)
  string(REPLACE "'" "''" quoted "${connection_string}")
  # Copied into place only when it changed, so that an unchanged build does not rebuild.
  file(WRITE "${output}.new" "${before}${setting}${quoted}'${after}")
  configure_file("${output}.new" "${output}" COPYONLY)
endfunction()

function(orders_add_window_definitions target connection_string)
  set(stored_folder ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(orders_window_folder ${stored_folder})
  if(NOT connection_string STREQUAL "")
    orders_check_connection_string_has_no_password("${connection_string}")
    set(orders_window_folder ${CMAKE_CURRENT_BINARY_DIR}/${target}-definitions)
    orders_write_definition_with_connection_string(
      ${stored_folder}/Unit1.dfm ${orders_window_folder}/Unit1.dfm "${connection_string}")
  endif()
  qt_add_resources(${target} ${target}_orders_window_definition
    PREFIX /definitions BASE ${orders_window_folder} FILES ${orders_window_folder}/Unit1.dfm)
  qt_add_resources(${target} ${target}_details_window_definition
    PREFIX /definitions BASE ${stored_folder} FILES ${stored_folder}/Unit2.dfm)
endfunction()
