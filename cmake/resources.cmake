# The resource compiler, built first as a host tool, and the program's resource
# tables compiled from res/qdravimo.rc into the source QDV_RES_SOURCE, which
# joins the program library.
#
# The run time (win/kernel) refers to the program's table by name, so every program
# that links the platform links the tables too.

# Texts are stored through the platform's own cp1252 table.
file(GLOB QDV_RC_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/rc/*.cpp)
add_executable(qdv_rc ${QDV_RC_SOURCES} ${CMAKE_SOURCE_DIR}/win/base/Cp1252.cpp)
target_include_directories(qdv_rc PRIVATE ${CMAKE_SOURCE_DIR})

# Compiles `script` (a path relative to the source tree) into a C++ source that
# defines the win::ResourceTable `table`; the source's path is left in `out_var`.
function(qdv_compile_resources script table out_var)
  get_filename_component(stem ${script} NAME_WE)
  set(out ${CMAKE_BINARY_DIR}/generated/res/${table}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/res
    COMMAND qdv_rc --werror --table ${table} --depfile ${out}.d ${script} ${out}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DEPENDS qdv_rc ${CMAKE_SOURCE_DIR}/${script}
    DEPFILE ${out}.d
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()

qdv_compile_resources(res/qdravimo.rc qdv_program_resources QDV_RES_SOURCE)

# Test programs made later get what they need once every target exists: the
# compiler's tests run qdv_rc; the run-time tests link a table of their own.
function(qdv_resource_tests)
  if(TARGET test_tools_rc)
    add_dependencies(test_tools_rc qdv_rc)
    target_compile_definitions(test_tools_rc PRIVATE QDV_RC_PATH="$<TARGET_FILE:qdv_rc>")
  endif()
  if(TARGET test_win_resources)
    qdv_compile_resources(tests/win_resources/data/test.rc qdv_test_resources source)
    target_sources(test_win_resources PRIVATE ${source})
  endif()
  if(TARGET test_shell_app)
    qdv_compile_resources(tests/shell_app/data/dialogs.rc qdv_shell_app_resources source)
    target_sources(test_shell_app PRIVATE ${source})
  endif()
  if(TARGET test_win_dialogs)
    qdv_compile_resources(tests/win_dialogs/data/dialogs.rc qdv_dialog_test_resources source)
    target_sources(test_win_dialogs PRIVATE ${source})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL qdv_resource_tests)
