# Shared build helpers.

# zelvo_library(NAME DIR [LIBS ...]): a static library of every .cpp directly in DIR
# (tests/ and main.cpp excluded), headers reachable as "<folder>/<file>.h" from the root.
function(zelvo_library name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT srcs)
    # a folder whose code is still to come: headers only
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# zelvo_tests(PREFIX DIR [LIBS ...]): DIR/*_test.cpp become PREFIX_unit_tests (label unit),
# DIR/*_itest.cpp PREFIX_integration_tests (label integration), DIR/*_gtest.cpp PREFIX_gui_tests.
# Every test case runs as its own process with its own temporary config, runtime and work folders.
function(zelvo_tests prefix dir)
  if(NOT ZELVO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB helpers CONFIGURE_DEPENDS ${dir}/*_support.cpp)
  foreach(kind unit integration gui)
    if(kind STREQUAL "unit")
      set(pattern "*_test.cpp")
    elseif(kind STREQUAL "integration")
      set(pattern "*_itest.cpp")
    else()
      set(pattern "*_gtest.cpp")
    endif()
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/${pattern})
    if(srcs)
      set(exe ${prefix}_${kind}_tests)
      add_executable(${exe} ${srcs} ${helpers})
      target_link_libraries(${exe} PRIVATE ${ARG_LIBS} zelvo_testsupport GTest::gtest GTest::gmock)
      gtest_discover_tests(${exe}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 30
        PROPERTIES LABELS ${kind} TIMEOUT 120)
    endif()
  endforeach()
endfunction()
