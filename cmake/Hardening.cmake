# The hardening Debian builds its own packages with (dpkg-buildflags, hardening=+all), for every
# build but the sanitizers': a stack protector and stack clash protection, fortified library calls,
# format strings checked, control-flow protection, and the relocations read-only and bound at load
# time (RELRO, BIND_NOW). The compiler makes position-independent executables already.
if(ORDERS_SANITIZE)
  return()
endif()
add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat
                    -Werror=format-security)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|amd64")
  add_compile_options(-fcf-protection)
endif()
# Fortification needs the optimiser, which a debug build leaves out.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(-Wl,-z,relro -Wl,-z,now)
