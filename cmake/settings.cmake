# Compiler settings, and the layout of the build folder: bin/, lib/ and share/quorix/.

option(QUORIX_SANITIZE "Build with the address and undefined-behaviour checks" OFF)
option(QUORIX_FUZZ "Record coverage for libFuzzer, which needs clang" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
# What the program links into its home folder at start: fonts, colour names, help.
set(QUORIX_SHARE_DIR ${PROJECT_BINARY_DIR}/share/quorix)
file(MAKE_DIRECTORY ${QUORIX_SHARE_DIR})

find_program(CCACHE ccache)
if(CCACHE)
  # Relative paths let several checkouts share one cache.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

include_directories(${PROJECT_SOURCE_DIR})

# Records are built with designated initialisers that leave the rest zero, hence the one warning turned off.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
# Lists are viewed in place in request buffers, and ties in floating point decide pixels.
add_compile_options(-fno-strict-aliasing -ffp-contract=off)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  # g++ 12 raises these inside the standard library's own strings, vectors and optionals.
  add_compile_options(-Wno-restrict -Wno-stringop-overflow -Wno-array-bounds -Wno-maybe-uninitialized)
endif()

if(QUORIX_SANITIZE)
  set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
  add_compile_options(${sanitizers} -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
  add_link_options(${sanitizers})
endif()

if(QUORIX_FUZZ)
  # Tracing comparisons would make the pixel loops several times slower, so fuzz/ asks for it where bytes are parsed.
  add_compile_options(-fsanitize-coverage=inline-8bit-counters,pc-table)
endif()

# quorix_library(NAME FOLDER [EXCLUDE regex]): one static library of every source below FOLDER.
function(quorix_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" EXCLUDE "")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX ${arg_EXCLUDE})
  endif()
  add_library(${name} STATIC ${sources})
endfunction()

# quorix_group(NAME LIBRARY...): libraries that call one another through hook headers, linked as one.
function(quorix_group name)
  list(JOIN ARGN , members)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE "$<LINK_GROUP:RESCAN,${members}>")
endfunction()
