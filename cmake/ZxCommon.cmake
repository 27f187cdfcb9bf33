# Common compile settings and helpers shared by every target of the project.

add_library(zx_config INTERFACE)
target_compile_features(zx_config INTERFACE cxx_std_20)
target_compile_options(zx_config INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
target_compile_definitions(zx_config INTERFACE
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER
  ZX_VERSION="${PROJECT_VERSION}")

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
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC zx_config ${ARG_DEPS})
endfunction()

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
    add_test(NAME ${_folder}.${_base} COMMAND ${_exe})
    zx_mark_test(${_folder}.${_base})
  endforeach()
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
