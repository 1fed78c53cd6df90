# Refuses, at configure time, an update public key the program could never use:
# one that is neither the key line minisign prints (RW..., base64 of "Ed", the
# key id and the key) nor base64 of the whole two-line key file, whose lines
# may end in CR LF as the program allows; and an update address without a key,
# whose updates could never be verified. Included by the build;
# `cmake -DKELDOR_UPDATE_ENDPOINT=... -DKELDOR_UPDATE_PUBLIC_KEY=... -P` on this
# file checks one pair alone.

# The base64 `encoded` as text, or "" when it is not base64 of printable lines
# (ending in LF or CR LF).
function(keldor_base64_text encoded out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  set(${out} "" PARENT_SCOPE)
  string(LENGTH "${encoded}" length)
  math(EXPR remainder "${length} % 4")
  if(length EQUAL 0 OR NOT remainder EQUAL 0 OR NOT encoded MATCHES "^[A-Za-z0-9+/]+=?=?$")
    return()
  endif()
  string(REGEX REPLACE "=+$" "" digits "${encoded}")
  string(LENGTH "${digits}" length)
  math(EXPR last "${length} - 1")
  set(bits 0)
  set(pending 0)
  set(text "")
  foreach(index RANGE ${last})
    string(SUBSTRING "${digits}" ${index} 1 digit)
    string(FIND "${alphabet}" "${digit}" value)
    math(EXPR bits "((${bits} << 6) | ${value}) & 65535")
    math(EXPR pending "${pending} + 6")
    if(pending GREATER_EQUAL 8)
      math(EXPR pending "${pending} - 8")
      math(EXPR byte "(${bits} >> ${pending}) & 255")
      if(byte EQUAL 10 OR byte EQUAL 13 OR (byte GREATER_EQUAL 32 AND byte LESS 127))
        string(ASCII ${byte} character)
        string(APPEND text "${character}")
      else()
        return()
      endif()
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(keldor_check_update_public_key endpoint key)
  if(key STREQUAL "" AND NOT endpoint STREQUAL "")
    message(FATAL_ERROR
      "KELDOR_UPDATE_ENDPOINT is set but KELDOR_UPDATE_PUBLIC_KEY is empty: no update could be "
      "verified; give the key line minisign prints (the RW... line of the .pub file), or leave "
      "both empty for a build without updates")
  endif()
  # 42 bytes starting with "Ed": 56 digits, the first three fixed by "Ed"
  # (CMake's expressions have no counted repeat).
  string(REPEAT "[A-Za-z0-9+/]" 53 key_digits)
  set(key_line "RW[QRST]${key_digits}")
  if(key STREQUAL "" OR key MATCHES "^${key_line}$")
    return()
  endif()
  keldor_base64_text("${key}" file)
  if(NOT file MATCHES "^untrusted comment:[^\n]*\n${key_line}\r?\n?$")
    message(FATAL_ERROR
      "KELDOR_UPDATE_PUBLIC_KEY is malformed: give the key line minisign prints (the RW... line "
      "of the .pub file), or base64 of the whole two-line .pub file (base64 -w0 minisign.pub)")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  keldor_check_update_public_key("${KELDOR_UPDATE_ENDPOINT}" "${KELDOR_UPDATE_PUBLIC_KEY}")
endif()
