# One library target per source folder. Sources are the folder's .cpp files and
# those of its sub-folders (internal/ included), except sub-folders with a
# CMakeLists.txt of their own: those are libraries of their own (crew/ai/ under
# crew/, ui/hud/ under ui/) and must not be compiled into this one as well.
# A folder with no sources yet is an interface library.
#   vyr_library(NAME engine_math DEPS ...)
function(vyr_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(list_file ${nested})
    get_filename_component(nested_dir "${list_file}" DIRECTORY)
    set(kept "")
    foreach(source ${sources})
      string(FIND "${source}" "${nested_dir}/" at)
      if(NOT at EQUAL 0)
        list(APPEND kept "${source}")
      endif()
    endforeach()
    set(sources ${kept})
  endforeach()
  if(sources)
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One GoogleTest executable per tested folder, every test registered with CTest.
#   vyr_test(NAME engine_math_tests DEPS engine_math [COUNTS_ALLOCATIONS])
# COUNTS_ALLOCATIONS links the program's one operator new replacement
# (tests/support/AllocationCounter.h).
function(vyr_test)
  cmake_parse_arguments(ARG "COUNTS_ALLOCATIONS" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  # The headless drivers (tests/support/TestEnvironment.cpp) are set in every program.
  add_executable(${ARG_NAME} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  if(ARG_COUNTS_ALLOCATIONS)
    target_link_libraries(${ARG_NAME} PRIVATE vyr_allocation_counter)
  endif()
  if(VYR_SANITIZE)
    # The sanitizers' settings and the font and GL leak suppressions, built into the program.
    target_sources(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SanitizerRuntime.cpp)
    target_compile_definitions(${ARG_NAME} PRIVATE
                               VYR_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan.supp")
  endif()
  gtest_discover_tests(${ARG_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 120)
endfunction()

# The allocation counter of tests and benchmarks: an object library, so that its
# operator new replacement is always linked in (a static library member might not be).
function(vyr_allocation_counter_library)
  if(NOT TARGET vyr_allocation_counter)
    add_library(vyr_allocation_counter OBJECT ${PROJECT_SOURCE_DIR}/tests/support/AllocationCounter.cpp)
    target_include_directories(vyr_allocation_counter PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  endif()
endfunction()
