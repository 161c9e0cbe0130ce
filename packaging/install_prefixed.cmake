# Install-time part of the install rules (included by cmake_install.cmake,
# with CMAKE_INSTALL_PREFIX as chosen then): the manual pages, which name
# the installed files, and the X resources, whose folder the X toolkit
# searches only under /etc.
#
# /etc/X11/app-defaults for programs under /usr; elsewhere, the prefix's
# own etc/X11/app-defaults, found only through XFILESEARCHPATH (the programs
# hold the same resources, so nothing is lost without them).
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(ov_appdefaults /etc/X11/app-defaults)
else()
  set(ov_appdefaults "${CMAKE_INSTALL_PREFIX}/${OV_SYSCONFDIR}/X11/app-defaults")
endif()
file(INSTALL DESTINATION "${ov_appdefaults}" TYPE FILE FILES ${OV_APPDEFAULTS_FILES})

# Each destination has a work folder of its own: installs into two places may
# run at once from one build folder.
string(MD5 ov_tag "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(ov_work "${OV_WORK_DIR}/${ov_tag}")
file(MAKE_DIRECTORY "${ov_work}")
set(ov_pages)
foreach(program ${OV_PROGRAMS})
  if(program STREQUAL "oscivista")
    set(OV_TOOLKIT Athena)
    set(OV_CLASS Oscivista)
    set(OV_OTHER oscivista-motif)
    set(OV_OTHER_TOOLKIT Motif)
  else()
    set(OV_TOOLKIT Motif)
    set(OV_CLASS OscivistaMotif)
    set(OV_OTHER oscivista)
    set(OV_OTHER_TOOLKIT Athena)
  endif()
  set(OV_PROGRAM ${program})
  string(TOUPPER ${program} OV_PAGE)
  set(PROJECT_VERSION ${OV_VERSION})
  set(OV_APPDEFAULTS "${ov_appdefaults}/${OV_CLASS}")
  set(OV_EXAMPLES "${CMAKE_INSTALL_PREFIX}/${OV_EXAMPLES_SUBDIR}")
  configure_file("${OV_MAN_TEMPLATE}" "${ov_work}/${program}.1" @ONLY)
  # Compressed as Debian keeps manual pages; -n: the same bytes every time.
  execute_process(COMMAND "${OV_GZIP}" -9n "${ov_work}/${program}.1" RESULT_VARIABLE ov_rc)
  if(NOT ov_rc EQUAL 0)
    message(FATAL_ERROR "gzip of the manual page ${program}.1 failed")
  endif()
  list(APPEND ov_pages "${ov_work}/${program}.1.gz")
endforeach()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${OV_MANDIR}/man1" TYPE FILE FILES ${ov_pages})
file(REMOVE_RECURSE "${ov_work}")
