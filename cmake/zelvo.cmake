# Shared build helpers.

# zelvo_library(NAME DIR [QT] [LIBS ...]): a static library of every .cpp directly in DIR
# (tests/ and main.cpp excluded), headers reachable as "<folder>/<file>.h" from the root.
# QT: the library holds Qt classes of its own, so moc runs over it.
function(zelvo_library name dir)
  cmake_parse_arguments(ARG "QT" "" "LIBS" ${ARGN})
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
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# zelvo_tests(PREFIX DIR [LIBS ...]): DIR/*_test.cpp become PREFIX_unit_tests (label unit),
# DIR/*_itest.cpp PREFIX_integration_tests (label integration), DIR/*_gtest.cpp PREFIX_gui_tests
# (label gui: a QApplication on the offscreen platform unless QT_QPA_PLATFORM says otherwise).
# Every test case runs as its own process with its own temporary config, runtime and work folders;
# a Qt program a test starts inherits QT_QPA_PLATFORM=offscreen from it the same way.
# INCLUDES: the tests' sources see these include folders alone; LIBS (and the test main) are
# linked without the include folders they would bring, so a test cannot reach past them.
function(zelvo_tests prefix dir)
  if(NOT ZELVO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES" ${ARGN})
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
      if(kind STREQUAL "gui")
        set(test_main zelvo_gui_testsupport)
        set_target_properties(${exe} PROPERTIES AUTOMOC ON)
      else()
        set(test_main zelvo_testsupport)
      endif()
      set(libs ${ARG_LIBS} ${test_main})
      if(ARG_INCLUDES)
        list(TRANSFORM libs REPLACE "^(.+)$" "$<LINK_ONLY:\\1>")
        target_include_directories(${exe} PRIVATE ${ARG_INCLUDES})
      endif()
      target_link_libraries(${exe} PRIVATE ${libs} GTest::gtest GTest::gmock)
      gtest_discover_tests(${exe}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 30
        PROPERTIES LABELS ${kind} TIMEOUT ${ZELVO_TEST_TIMEOUT})
    endif()
  endforeach()
endfunction()
