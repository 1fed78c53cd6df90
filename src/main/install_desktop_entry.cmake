# Runs at install time: the desktop entry names the program where it was
# installed, quoted as desktop entries require.
set(program "${CMAKE_INSTALL_PREFIX}/bin/keldor")
if(program MATCHES "[\"`$\\]")
  message(FATAL_ERROR "The install prefix may not hold a double quote, backquote, dollar sign or "
                      "backslash: ${CMAKE_INSTALL_PREFIX}")
endif()
string(REPLACE "%" "%%" program "${program}")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/com.keldor.keldor.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/keldor.desktop.in" "${entry}" @ONLY)
