# Installs the build into a fresh prefix and starts the installed game from another directory,
# headless: it must find its assets there, and the desktop entry must start that executable.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P run_installed.cmake
foreach(v BUILD_DIR PREFIX)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "run_installed.cmake needs -D${v}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install: exit status ${status}")
endif()
foreach(f bin/sniper share/sniper/assets/settings.json share/sniper/assets/scenes/GamePlay.json
          share/applications/sniper.desktop share/icons/hicolor/scalable/apps/sniper.svg)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(STRINGS "${PREFIX}/share/applications/sniper.desktop" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=\"${PREFIX}/bin/sniper\"")
  message(FATAL_ERROR "the desktop entry starts ${exec}")
endif()
# A scene only the installed copy of the assets has: the game must read them, not the tree it was
# built from.
file(COPY_FILE "${PREFIX}/share/sniper/assets/scenes/GamePlay.json"
     "${PREFIX}/share/sniper/assets/scenes/InstalledOnly.json")
file(MAKE_DIRECTORY "${PREFIX}/elsewhere")
execute_process(
  COMMAND "${PREFIX}/bin/sniper" --headless --data-dir "${PREFIX}/data" --scene InstalledOnly -c "quit"
  WORKING_DIRECTORY "${PREFIX}/elsewhere" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed game: exit status ${status}")
endif()
