# cairo draws graphs (PNG and PDF) and printed pages: Debian's libcairo2-dev,
# found through pkg-config. Included by every folder that links it; the
# target is made once, for the whole tree.
# fontconfig (which cairo finds its fonts through; libfontconfig-dev comes
# with libcairo2-dev) is named too: the graph drawing lets its caches go.
if(NOT TARGET PkgConfig::CAIRO)
  pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo fontconfig)
endif()
