# Shared helpers for the host's targets.
#
# host_library(NAME SOURCES... [DEPS libs...]) makes an object library and records it in the
# global list that tests, benchmarks and the player link against. Classes register themselves by
# name through static registrars, so every object file must reach the executable: object
# libraries guarantee that, where a static archive would drop unreferenced members.

set_property(GLOBAL PROPERTY HOST_LIBRARIES "")

set(HOST_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)

function(host_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${HOST_WARNINGS})
  # Object libraries are compiled position-independent, which would route every thread_local
  # through __tls_get_addr; they only ever end up in executables, where the direct model holds.
  target_compile_options(${name} PRIVATE -ftls-model=initial-exec)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY HOST_LIBRARIES ${name})
endfunction()

# Globs the sources of one folder tree (headers included, so IDEs see them).
function(host_glob out)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARGN})
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Links every host library into an executable.
function(host_link_all target)
  get_property(libs GLOBAL PROPERTY HOST_LIBRARIES)
  target_link_libraries(${target} PRIVATE ${libs})
  target_compile_options(${target} PRIVATE ${HOST_WARNINGS})
  # The host's functions are named in native stack traces (backtrace_symbols reads the dynamic
  # symbol table).
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
endfunction()

# The JDK the JVM layer embeds (OpenJDK 17, preferred over other JDKs on the machine).
macro(host_find_java)
  if(EXISTS /usr/lib/jvm/java-17-openjdk-amd64 AND NOT DEFINED ENV{JAVA_HOME})
    set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
  endif()
  find_package(Java 17 REQUIRED COMPONENTS Development)
endmacro()

# host_javac(TARGET OUTPUT_DIR SOURCES...) compiles Java sources into a class folder, as target
# TARGET (a dependency of whatever puts the folder on a class path).
function(host_javac target out_dir)
  add_custom_command(OUTPUT ${out_dir}/.built
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 --release 17 -d ${out_dir} ${ARGN}
    COMMAND ${CMAKE_COMMAND} -E touch ${out_dir}/.built
    DEPENDS ${ARGN}
    COMMENT "javac: ${target}")
  add_custom_target(${target} ALL DEPENDS ${out_dir}/.built)
endfunction()
