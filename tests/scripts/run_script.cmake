# Runs one console script the way a player's machine would run it headless, with a data
# directory of its own that starts empty. The test passes when the game exits with status 0.
#   cmake -DSNIPER=... -DSCRIPT=... -DASSETS=... -DDATA_DIR=... -P run_script.cmake
foreach(v SNIPER SCRIPT ASSETS DATA_DIR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "run_script.cmake needs -D${v}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
execute_process(
  COMMAND "${SNIPER}" --headless --data-dir "${DATA_DIR}" --assets "${ASSETS}" --script "${SCRIPT}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT}: exit status ${status}")
endif()
