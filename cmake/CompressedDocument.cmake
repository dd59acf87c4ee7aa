# Writes a document of the package (a manual page, the changelog) from its template, compressed
# as Debian keeps them (gzip -9n: no name or time inside, so the bytes depend on the text only):
#   cmake -DTEMPLATE=page.1.in -DOUTPUT=page.1.gz -DPROJECT_VERSION=.. -DVEMORA_RELEASE_DATE=..
#         -DVEMORA_RELEASE_TIME=.. -DVEMORA_CONTACT=.. [-DADMIN=vemora-admin] -P CompressedDocument.cmake
# With ADMIN, @VEMORA_ADMIN_COMMANDS@ becomes the command list the tool's --help prints, so its
# manual page lists the commands the tool has.

# Text as a roff line: a backslash and a leading dot or quote lose their meaning.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(ADMIN)
  execute_process(COMMAND ${ADMIN} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ADMIN} --help failed: ${status}")
  endif()
  string(REGEX REPLACE "^.*\ncommands:\n" "" help "${help}")
  string(REPLACE ";" "\\;" help "${help}")
  string(REPLACE "\n" ";" lines "${help}")
  set(VEMORA_ADMIN_COMMANDS "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^      (.+)$")
      roff_text(summary "${CMAKE_MATCH_1}")
      string(APPEND VEMORA_ADMIN_COMMANDS "${summary}\n")
    elseif(line MATCHES "^  ([^ ]+) ?(.*)$")
      set(arguments "${CMAKE_MATCH_2}")
      string(REPLACE "-" "\\-" name "${CMAKE_MATCH_1}")
      roff_text(arguments "${arguments}")
      string(APPEND VEMORA_ADMIN_COMMANDS ".TP\n\\fB${name}\\fR \\fI${arguments}\\fR\n")
    endif()
  endforeach()
  if(VEMORA_ADMIN_COMMANDS STREQUAL "")
    message(FATAL_ERROR "${ADMIN} --help listed no commands")
  endif()
endif()

get_filename_component(name "${OUTPUT}" NAME_WLE)
set(text "${OUTPUT}.text/${name}")
configure_file("${TEMPLATE}" "${text}" @ONLY)
execute_process(COMMAND gzip -9nc "${text}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${text}")
endif()
