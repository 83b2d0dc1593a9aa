# Writes a generated source only when its text changes, so a reconfigure (or a build that
# makes it again) rebuilds nothing. Included by CMakeLists.txt and by scripts run with -P.
function(sniper_write_generated file text)
  set(old "")
  if(EXISTS "${file}")
    file(READ "${file}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${file}" "${text}")
  endif()
endfunction()
