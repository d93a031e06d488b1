# Formula evaluation against muparser (Debian libmuparser-dev) on the same expressions.
pkg_check_modules(MUPARSER REQUIRED IMPORTED_TARGET muparser)
vantrel_bench(NAME bench_formula SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FormulaBench.cpp
              DEPS vantrel_formula vantrel_hardware PkgConfig::MUPARSER)
