# Sanitized builds, each in a build folder of its own (scripts/test makes
# them; scripts/run never does):
#   -DZERVA_SANITIZE=address,undefined   AddressSanitizer, LeakSanitizer, UBSan
#   -DZERVA_SANITIZE=thread              ThreadSanitizer
# Every target of the tree is instrumented, so a fault in the program's code
# shows wherever a test reaches it. Undefined behaviour stops the test
# instead of printing a line nobody reads. The code under tests/ (suites,
# test servers, fixtures) is checked by AddressSanitizer but not by UBSan:
# its checks of every access nearly doubled the time those files took to
# compile and would find faults of the tests' own code only, while the
# program's own files keep every check.
set(ZERVA_SANITIZE "" CACHE STRING "Sanitizers for every target (address,undefined or thread)")
if(ZERVA_SANITIZE)
  set(ZERVA_SANITIZE_FLAGS -fsanitize=${ZERVA_SANITIZE} -fno-omit-frame-pointer)
  if(ZERVA_SANITIZE MATCHES "undefined")
    list(APPEND ZERVA_SANITIZE_FLAGS -fno-sanitize-recover=undefined)
    # Three of UBSan's checks guard every member access and pointer step:
    # with them the instrumented tree compiled nearly twice as long, and the
    # library carried five million relocations that every test process
    # applied before its first line (half a second a case, 3,700 cases).
    # What they would report, AddressSanitizer reports as the fault it
    # becomes (a null or stray pointer read is its SEGV or overflow report),
    # and this machine's processors read unaligned words. The fuzz harnesses
    # keep every UBSan check on the parsers of outside input (scripts/fuzz).
    list(APPEND ZERVA_SANITIZE_FLAGS -fno-sanitize=null,alignment,pointer-overflow)
  endif()
  # Line tables are all a report needs, and -O1 keeps the stacks whole: the
  # instrumented tree builds, links and is stored at a fraction of the cost
  # of full debug information (these come after the build type's flags, so
  # they win). GCC's flow analysis misreads the sanitizers' instrumentation
  # at this level and warns of uninitialised values in the standard library
  # and Boost that the plain build does not see.
  set(ZERVA_SANITIZE_COMPILE_OPTIONS ${ZERVA_SANITIZE_FLAGS} -O1 -g1)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND ZERVA_SANITIZE_COMPILE_OPTIONS -Wno-maybe-uninitialized)
  endif()
  add_compile_options(${ZERVA_SANITIZE_COMPILE_OPTIONS})
  set(ZERVA_SANITIZE_TEST_COMPILE_OPTIONS ${ZERVA_SANITIZE_COMPILE_OPTIONS})
  if(ZERVA_SANITIZE MATCHES "address" AND ZERVA_SANITIZE MATCHES "undefined")
    list(REMOVE_ITEM ZERVA_SANITIZE_TEST_COMPILE_OPTIONS ${ZERVA_SANITIZE_FLAGS})
    list(PREPEND ZERVA_SANITIZE_TEST_COMPILE_OPTIONS -fsanitize=address -fno-omit-frame-pointer)
  endif()
  add_link_options(${ZERVA_SANITIZE_FLAGS})
  # Where the tests find their suppressions (system libraries only).
  set(ZERVA_SANITIZER_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/tests/sanitizers)
endif()

# zerva_use_test_sanitizers(): the folder it is called in, and those below,
# compile with the tests' sanitizer options (tests/CMakeLists.txt).
function(zerva_use_test_sanitizers)
  if(NOT ZERVA_SANITIZE)
    return()
  endif()
  get_directory_property(options COMPILE_OPTIONS)
  list(REMOVE_ITEM options ${ZERVA_SANITIZE_COMPILE_OPTIONS})
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${ZERVA_SANITIZE_TEST_COMPILE_OPTIONS};${options}")
endfunction()

# The libFuzzer build of scripts/fuzz (clang only): every target carries the
# fuzzer's coverage and AddressSanitizer with UBSan; the harnesses under
# tests/fuzz link the fuzzer itself.
option(ZERVA_FUZZ "Build the fuzz harnesses with libFuzzer (clang)" OFF)
if(ZERVA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
