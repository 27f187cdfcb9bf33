# Installation into the usual places and the Debian package (scripts/package builds it).
include(GNUInstallDirs)

set(ZX_PKG_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ZX_APP_ID de.birkhain_online.Zaehlix)
set(ZX_DATA_DIR ${CMAKE_INSTALL_DATADIR}/zaehlix)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS Rivadivir RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Rivadivir loads its charts and update-check part from ../lib/zaehlix beside its own folder.
install(TARGETS zx_extras_module LIBRARY DESTINATION lib/zaehlix)
if(TARGET Ablesewecker)
  install(TARGETS Ablesewecker RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The programs look for the help file beside themselves and then in the data folder.
install(FILES ${CMAKE_BINARY_DIR}/bin/Rivadivir.qch DESTINATION ${ZX_DATA_DIR})

install(FILES ${ZX_PKG_DIR}/${ZX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZX_PKG_DIR}/${ZX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The reminder's entry is not started for every user: each user copies it into ~/.config/autostart.
install(FILES ${PROJECT_SOURCE_DIR}/resources/reminder/zaehlix-erinnerung.desktop DESTINATION ${ZX_DATA_DIR}/autostart)

# Program icon: the SVG and PNGs rendered from it at the usual sizes.
add_executable(zx_render_icon ${PROJECT_SOURCE_DIR}/tools/render_icon.cpp)
target_link_libraries(zx_render_icon PRIVATE zx_config Qt6::Gui)
set(ZX_ICON_SIZES 16 22 24 32 48 64 128 256)
string(REPLACE ";" "," _sizes "${ZX_ICON_SIZES}")
set(ZX_ICON_OUT ${CMAKE_BINARY_DIR}/icons/hicolor)
set(_pngs)
foreach(s ${ZX_ICON_SIZES})
  list(APPEND _pngs ${ZX_ICON_OUT}/${s}x${s}/apps/zaehlix.png)
  install(FILES ${ZX_ICON_OUT}/${s}x${s}/apps/zaehlix.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${s}x${s}/apps)
endforeach()
add_custom_command(OUTPUT ${_pngs}
  COMMAND zx_render_icon ${ZX_PKG_DIR}/icons/zaehlix.svg ${ZX_ICON_OUT} ${_sizes}
  DEPENDS zx_render_icon ${ZX_PKG_DIR}/icons/zaehlix.svg
  COMMENT "Rendering the program icon"
  VERBATIM)
add_custom_target(zx_icons ALL DEPENDS ${_pngs})
install(FILES ${ZX_PKG_DIR}/icons/zaehlix.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Man pages and the package's documentation, compressed as Debian expects.
set(ZX_GZ_OUT ${CMAKE_BINARY_DIR}/packaging)
set(_gz)
foreach(page Rivadivir.1 Ablesewecker.1)
  add_custom_command(OUTPUT ${ZX_GZ_OUT}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZX_GZ_OUT}
    COMMAND gzip -9n -c ${ZX_PKG_DIR}/${page} > ${ZX_GZ_OUT}/${page}.gz
    DEPENDS ${ZX_PKG_DIR}/${page})
  list(APPEND _gz ${ZX_GZ_OUT}/${page}.gz)
  install(FILES ${ZX_GZ_OUT}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_command(OUTPUT ${ZX_GZ_OUT}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZX_GZ_OUT}
  COMMAND gzip -9n -c ${ZX_PKG_DIR}/changelog > ${ZX_GZ_OUT}/changelog.gz
  DEPENDS ${ZX_PKG_DIR}/changelog)
list(APPEND _gz ${ZX_GZ_OUT}/changelog.gz)
add_custom_target(zx_package_docs ALL DEPENDS ${_gz})
install(FILES ${ZX_GZ_OUT}/changelog.gz ${ZX_PKG_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zaehlix)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zaehlix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zaehlix <zaehlix@birkhain-online.de>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "record utility-meter readings, consumption and costs")
set(CPACK_PACKAGE_DESCRIPTION "Zaehlix records the readings of electricity, gas, water and any other
meters for households and small landlords, groups meters by property, keeps
contacts per meter and turns the readings into consumption, averages, costs,
charts, printed and PDF reports, CSV/Excel/Word exports and reading schedules.
German user interface; the data stay in one SQLite file per user.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.birkhain-online.de/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries' own dependencies do not show: the display plugins, the help engine's SQLite
# driver, Qt's German texts, the Arial stand-in, the event sounds, the opener for files and the
# office-file libraries the exports open at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, libqt6sql6-sqlite, qt6-translations-l10n, fonts-liberation2, sound-theme-freedesktop, xdg-utils, libxlsxwriter4, libzip4")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
