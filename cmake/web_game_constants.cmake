# Writes the page's game_constants.js: the numbers and names the page shares with the game
# (the frame's size, the keys and mouse buttons it sends, its folders, the level file's limit,
# the largest recording, the mixing rate, the version), read from the game's own sources, so the page's scripts and
# its checks never hold a copy of their own. A value not found in the form written here
# stops the build, so that a changed header is looked at.
#   cmake -DSOURCE_DIR=<tree> -DVERSION=<x.y> -DOUTPUT=<game_constants.js> -P web_game_constants.cmake

# The value of `pattern`'s first group in `file`, on a line of its own ending in a semicolon,
# which must be found exactly once.
function(read_value file pattern out)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "${pattern};$")
  # A list takes the closing semicolon for a separator, so each element is matched alone.
  set(values "")
  foreach(line IN LISTS lines)
    if(line MATCHES "${pattern}")
      list(APPEND values "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(LENGTH values found)
  if(NOT found EQUAL 1)
    message(FATAL_ERROR "${file}: ${found} lines match \"${pattern}\", not one")
  endif()
  set(${out} ${values} PARENT_SCOPE)
endfunction()

# Every `inline constexpr int Name = N;` of `namespace_name` in `file`, as "Name: N" lines.
function(read_namespace file namespace_name out)
  file(STRINGS ${SOURCE_DIR}/${file} lines)
  set(inside FALSE)
  set(fields "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "namespace ${namespace_name} {")
      set(inside TRUE)
    elseif(line STREQUAL "}  // namespace ${namespace_name}")
      set(inside FALSE)
    elseif(inside AND line MATCHES "^inline constexpr int ([A-Za-z0-9]+) = ([0-9]+)")
      string(APPEND fields "    ${CMAKE_MATCH_1}: ${CMAKE_MATCH_2},\n")
    endif()
  endforeach()
  if(fields STREQUAL "")
    message(FATAL_ERROR "${file}: no values in namespace ${namespace_name}")
  endif()
  set(${out} "${fields}" PARENT_SCOPE)
endfunction()

read_value(src/platform/platform.h "^inline constexpr int kScreenWidth = ([0-9]+)" frame_width)
read_value(src/platform/platform.h "^inline constexpr int kScreenHeight = ([0-9]+)" frame_height)
read_value(src/app/replay.cpp "^constexpr std::int64_t kMaxRecordingBytes = std::int64_t\\{([0-9]+)\\} << 20" recording_mib)
math(EXPR recording_bytes "${recording_mib} << 20")
read_value(src/platform/wave.h "^inline constexpr std::int64_t kMixedSampleRate = ([0-9]+)" mix_rate)
read_value(src/game/share_code.h "^inline constexpr std::size_t kMaxShareCodeChars = std::size_t\\{1\\} << ([0-9]+)" code_shift)
read_value(src/app/shared_level_input.h
  "^inline constexpr std::size_t kMaxSharedFileBytes = game::kMaxShareCodeChars \\+ ([0-9]+)" file_slack)
math(EXPR level_file_bytes "(1 << ${code_shift}) + ${file_slack}")
foreach(folder Data Player Recording Opened Replay)
  read_value(src/app/main_web.cpp "^constexpr const char\\* k${folder}Folder = \"(/[a-z]+/?)\"" folder_${folder})
endforeach()
read_namespace(src/platform/types.h key keys)
read_namespace(src/platform/types.h mouse_button buttons)

set(script "// Written by the build (cmake/web_game_constants.cmake) from the game's sources: edit those.
'use strict';

const trommlGame = Object.freeze({
  version: '${VERSION}',
  frame: Object.freeze({ width: ${frame_width}, height: ${frame_height} }),
  mixRate: ${mix_rate},
  maxLevelFileBytes: ${level_file_bytes},
  maxRecordingBytes: ${recording_bytes},
  folders: Object.freeze({
    data: '${folder_Data}',
    player: '${folder_Player}',
    recordings: '${folder_Recording}',
    opened: '${folder_Opened}',
    replay: '${folder_Replay}',
  }),
  // PC scan codes (platform/types.h).
  key: Object.freeze({
${keys}  }),
  mouseButton: Object.freeze({
${buttons}  }),
});
if (typeof module !== 'undefined') module.exports = trommlGame;
")
file(WRITE ${OUTPUT}.new "${script}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
