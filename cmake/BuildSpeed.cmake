# Settings that only make the build faster; the programs they build behave the same.

# lld links the test programs several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ORDERS_LINKER_LLD)
if(ORDERS_LINKER_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Qt's and GoogleTest's headers, parsed once per target instead of once per source. ccache does
# not cache sources built on a precompiled header, so a build through a compiler launcher goes
# without.
option(ORDERS_PRECOMPILE_HEADERS "Precompile the Qt and GoogleTest headers of the larger targets" ON)
set(orders_core_headers <QString> <QStringList> <QVariant> <QLocale> <QDateTime> <vector>
  <memory> <algorithm> <functional> <optional>)
set(orders_widget_headers ${orders_core_headers} <QWidget> <QApplication> <QPainter>)

function(orders_precompile_headers)
  if(NOT ORDERS_PRECOMPILE_HEADERS OR CMAKE_CXX_COMPILER_LAUNCHER)
    return()
  endif()
  precompile(orders_db orders_data HEADERS ${orders_core_headers})
  precompile(orders_forms orders_controls HEADERS ${orders_widget_headers})
  precompile(db_tests data_tests HEADERS ${orders_core_headers} <gtest/gtest.h>)
  precompile(forms_tests controls_tests app_window_tests
    HEADERS ${orders_widget_headers} <gtest/gtest.h> <QTest>)
endfunction()

function(precompile)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "HEADERS")
  foreach(target ${arg_UNPARSED_ARGUMENTS})
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE ${arg_HEADERS})
    endif()
  endforeach()
endfunction()
