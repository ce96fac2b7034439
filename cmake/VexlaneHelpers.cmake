# vx_library(NAME folder DEPS ...): a static library from every .cpp in the folder.
function(vx_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# vx_test(NAME DEPS ...): one GoogleTest executable from every .cpp in the folder, registered with CTest.
function(vx_test name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} vx_testsupport GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VX_TEST_OUT_DIR="${CMAKE_BINARY_DIR}/test-out")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# vx_module(NAME SOURCES...): the shared object NAME.so beside the executables, loaded at run time
# by core/base/module_loader. Only its entry is exported (mark it default visibility); the code of
# static libraries linked into it stays hidden inside, so it never stands in for the program's own.
function(vx_module name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${VX_PROGRAM_DIR}
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,--as-needed)
  # A symbol the module expects from the program would make it fail to load: refuse it when
  # linking. (clang's sanitizer runtimes are found in the executable, so not there.)
  if(NOT VX_SANITIZE AND NOT VX_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
