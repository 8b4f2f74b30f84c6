# Whole-build sanitizers (presets asan, tsan) and the libFuzzer build of the harnesses (preset
# fuzz). Included before any target is made, so every library and program gets the same flags.

set(ZELVO_SANITIZE "" CACHE STRING "Sanitizers for the whole build: address (with undefined) or thread")
set_property(CACHE ZELVO_SANITIZE PROPERTY STRINGS "" address thread)
option(ZELVO_FUZZ "Build the libFuzzer harnesses of fuzz/ (needs clang with libFuzzer)" OFF)
# Seconds each test may run: sanitized programs run several times slower.
set(ZELVO_TEST_TIMEOUT 120 CACHE STRING "Time-out of every test in seconds")

if(ZELVO_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(ZELVO_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  # std::timed_mutex::try_lock_for of g++ 12 locks through pthread_mutex_clocklock, which this
  # ThreadSanitizer does not intercept: it would see the unlock of a lock it never saw taken.
  # Every program gets a pthread_mutex_clocklock that goes through an intercepted call instead.
  add_library(zelvo_tsan_clocklock STATIC ${CMAKE_CURRENT_LIST_DIR}/tsan_clocklock.cpp)
  link_libraries(zelvo_tsan_clocklock)
  add_link_options(-Wl,--undefined=pthread_mutex_clocklock)
elseif(NOT ZELVO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ZELVO_SANITIZE must be empty, address or thread, not ${ZELVO_SANITIZE}")
endif()

set(ZELVO_FUZZ_HARNESSES OFF)
if(ZELVO_FUZZ)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer,address,undefined)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer,address,undefined)
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
  ]] ZELVO_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(ZELVO_HAVE_LIBFUZZER)
    set(ZELVO_FUZZ_HARNESSES ON)
    # coverage for the fuzzer and both sanitizers in every library the harnesses link
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  else()
    message(STATUS "libFuzzer is not available with ${CMAKE_CXX_COMPILER}: the fuzz harnesses are "
                   "skipped (install clang and configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
endif()
