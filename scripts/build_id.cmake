# Writes OUT, a source that defines game::buildId(): VERSION, then "+" and the commit of the source
# tree at SOURCE_DIR when it is a git checkout ("-dirty" when it has changes not committed).
#   cmake -DSOURCE_DIR=... -DOUT=... -DVERSION=... -P build_id.cmake
include("${CMAKE_CURRENT_LIST_DIR}/write_generated.cmake")
set(id "${VERSION}")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  if(status EQUAL 0 AND commit)
    string(APPEND id "+${commit}")
  endif()
endif()
set(text "// Made by scripts/build_id.cmake.\n#include \"game/replay/build_id.h\"\n\nnamespace game {\n\nconst char* buildId() {\n    return \"${id}\";\n}\n\n}  // namespace game\n")
sniper_write_generated("${OUT}" "${text}")
