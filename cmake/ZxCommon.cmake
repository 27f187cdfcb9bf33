# Common compile settings and helpers shared by every target of the project.
# zx_config is linked PRIVATE by every target that compiles code, so its flags never leak into
# a consumer's interface; zx_check_config_links() below keeps that true for new targets.

add_library(zx_config INTERFACE)
target_compile_features(zx_config INTERFACE cxx_std_20)
target_compile_options(zx_config INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
target_compile_definitions(zx_config INTERFACE
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER
  ZX_VERSION="${PROJECT_VERSION}")

# lld links the hundred-odd test programs in about half the time of the default linker.
find_program(ZX_LLD NAMES ld.lld)
if(ZX_LLD)
  target_link_options(zx_config INTERFACE -fuse-ld=lld)
endif()

if(ZX_SANITIZE)
  target_compile_options(zx_config INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zx_config INTERFACE -fsanitize=address,undefined)
endif()

# zx_add_library(<name> [DEPS <targets...>])
# One static library per source folder; every .cpp/.h in the folder belongs to it.
function(zx_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT _src)
    return()  # folder not started yet
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE zx_config)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

set(ZX_RUN_TEST_PART ${CMAKE_CURRENT_LIST_DIR}/ZxRunTestPart.cmake)

# zx_add_tests(LIBS <targets...>)
# Every test_*.cpp in the calling folder becomes one Qt Test executable and one CTest test.
# All tests run on the offscreen platform, so widget tests need no display.
function(zx_add_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  get_filename_component(_folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(_t ${_tests})
    get_filename_component(_base ${_t} NAME_WE)
    set(_exe zx_${_folder}_${_base})
    add_executable(${_exe} ${_t})
    target_link_libraries(${_exe} PRIVATE zx_config zx_testsupport Qt6::Test ${ARG_LIBS})
    # Screenshot slots only render windows to PNG for a person to look at: they run as a test of
    # their own, labelled "screenshots", so a failure there reads as what it is.
    file(STRINGS ${_t} _shots REGEX "void screenshot[A-Za-z0-9_]*\\(")
    if(_shots)
      add_test(NAME ${_folder}.${_base}
        COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${_exe}> -DPART=checks -P ${ZX_RUN_TEST_PART})
      add_test(NAME ${_folder}.${_base}.screenshots
        COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${_exe}> -DPART=screenshots -P ${ZX_RUN_TEST_PART})
      zx_mark_test(${_folder}.${_base}.screenshots)
      set_tests_properties(${_folder}.${_base}.screenshots PROPERTIES LABELS screenshots)
    else()
      add_test(NAME ${_folder}.${_base} COMMAND ${_exe})
    endif()
    zx_mark_test(${_folder}.${_base})
  endforeach()
endfunction()

# Every target that compiles sources must link zx_config itself (it is linked PRIVATE everywhere,
# so nothing inherits it): otherwise it would build without the sanitizers and the Qt strictness
# definitions. Called once at the end of the top-level list.
# Every target of the project that compiles code, in all directories.
function(_zx_code_targets var)
  set(_all)
  set(_dirs ${PROJECT_SOURCE_DIR})
  while(_dirs)
    list(POP_FRONT _dirs _dir)
    get_property(_sub DIRECTORY ${_dir} PROPERTY SUBDIRECTORIES)
    list(APPEND _dirs ${_sub})
    get_property(_targets DIRECTORY ${_dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_t ${_targets})
      get_target_property(_type ${_t} TYPE)
      if(_type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        list(APPEND _all ${_t})
      endif()
    endforeach()
  endwhile()
  set(${var} ${_all} PARENT_SCOPE)
endfunction()

function(zx_check_config_links)
  set(_missing)
  _zx_code_targets(_targets)
  foreach(_t ${_targets})
    get_target_property(_libs ${_t} LINK_LIBRARIES)
    if(NOT "zx_config" IN_LIST _libs)
      list(APPEND _missing ${_t})
    endif()
  endforeach()
  if(_missing)
    message(FATAL_ERROR "Targets without zx_config: ${_missing}")
  endif()
endfunction()

# The offscreen platform's own screen (800 x 600) is narrower than the main window; tests get one
# 1920 x 1080 screen, as window places are fitted to the screen.
set(ZX_TEST_SCREEN_CONFIG ${CMAKE_BINARY_DIR}/offscreen_screen.json)
file(WRITE ${ZX_TEST_SCREEN_CONFIG} "{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": true, \
\"screens\": [{\"name\": \"Test\", \"x\": 0, \"y\": 0, \"width\": 1920, \"height\": 1080, \
\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")

# Offscreen platform and a private runtime folder for every test.
function(zx_mark_test test)
  set_tests_properties(${test} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${ZX_TEST_SCREEN_CONFIG};QT_QPA_FONTDIR=/usr/share/fonts/truetype;LC_ALL=C.UTF-8"
    TIMEOUT 300)
endfunction()

# Precompiled headers. Parsing Qt's headers takes most of the time of compiling a file here, so
# the standard and Qt headers nearly every file includes are compiled once per build and shared by
# every target (one set for Qt Core alone, one for Qt Widgets). Sharing needs the same compile
# options, which zx_config gives every target; the headers test none of the per-target Qt
# definitions (Qt Test, which does, stays out). Off with -DZX_PCH=OFF, for example to check that
# every file includes what it uses. Only tried with GCC, so other compilers build without them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(_zx_pch_default ON)
else()
  set(_zx_pch_default OFF)
endif()
option(ZX_PCH "Share precompiled standard and Qt headers across the targets" ${_zx_pch_default})
if(ZX_PCH)
  foreach(_kind core widgets)
    add_library(zx_pch_${_kind} STATIC ${CMAKE_CURRENT_LIST_DIR}/zx_pch.cpp)
    target_link_libraries(zx_pch_${_kind} PRIVATE zx_config)
    target_precompile_headers(zx_pch_${_kind} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/zx_pch_${_kind}.h)
    set_target_properties(zx_pch_${_kind} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  endforeach()
  target_link_libraries(zx_pch_core PRIVATE Qt6::Core)
  target_link_libraries(zx_pch_widgets PRIVATE Qt6::Widgets)
endif()

# Whether a target links Qt6::<module>, directly or through the project's own libraries. Sets
# <var> in the caller.
function(_zx_links_qt target module var)
  get_property(_known GLOBAL PROPERTY _zx_links_${module}_${target} SET)
  if(_known)
    get_property(_r GLOBAL PROPERTY _zx_links_${module}_${target})
    set(${var} ${_r} PARENT_SCOPE)
    return()
  endif()
  set(_r FALSE)
  get_target_property(_libs ${target} LINK_LIBRARIES)
  get_target_property(_ilibs ${target} INTERFACE_LINK_LIBRARIES)
  foreach(_l IN LISTS _libs _ilibs)
    if(_l STREQUAL "Qt6::${module}")
      set(_r TRUE)
      break()
    endif()
    if(_l MATCHES "^zx_" AND TARGET ${_l} AND NOT _l STREQUAL "zx_config")
      _zx_links_qt(${_l} ${module} _sub)
      if(_sub)
        set(_r TRUE)
        break()
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY _zx_links_${module}_${target} ${_r})
  set(${var} ${_r} PARENT_SCOPE)
endfunction()

# Whether one of the target's headers (listed, or beside a listed source) declares a class for moc.
function(_zx_has_moc_headers target var)
  get_target_property(_src ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  foreach(_s ${_src})
    if(NOT _s MATCHES "\\.(cpp|h)$" OR _s MATCHES "\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${_s}")
      set(_s ${_dir}/${_s})
    endif()
    string(REGEX REPLACE "\\.cpp$" ".h" _h "${_s}")
    if(EXISTS "${_h}")
      file(STRINGS "${_h}" _hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(_hits)
        set(${var} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${var} FALSE PARENT_SCOPE)
endfunction()

# Gives every target that compiles C++ the shared precompiled headers: the widget set to those
# that link Qt Widgets, the Qt Core set to those that link only Qt Core. Called once at the end
# of the top-level list, after every target exists.
function(zx_use_shared_pch)
  if(NOT ZX_PCH)
    return()
  endif()
  _zx_code_targets(_targets)
  foreach(_t ${_targets})
    if(_t MATCHES "^zx_pch_")
      continue()
    endif()
    _zx_links_qt(${_t} Widgets _widgets)
    _zx_links_qt(${_t} Core _core)
    if(_widgets)
      target_precompile_headers(${_t} REUSE_FROM zx_pch_widgets)
    elseif(_core)
      target_precompile_headers(${_t} REUSE_FROM zx_pch_core)
    else()
      continue()
    endif()
    # Without a header that moc reads, the target's moc file collection is empty, and loading
    # the precompiled headers costs more than compiling it without them.
    get_target_property(_automoc ${_t} AUTOMOC)
    _zx_has_moc_headers(${_t} _moc_headers)
    if(_automoc AND NOT _moc_headers)
      get_target_property(_bin ${_t} BINARY_DIR)
      set_source_files_properties(${_bin}/${_t}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${_t}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
