# What `cmake --install` and the package put where: the programs in bin, the planner's help
# file in share/zdhelper, the manual pages in share/man. A program joins once its target exists.
set(zdh_programs zdhinout zdhelp zdsim zdhproxy)
foreach(program ${zdh_programs})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

if(TARGET zdhinout)
  # The procedures that start the phases, beside the driver.
  install(PROGRAMS ${CMAKE_BINARY_DIR}/bin/zdhin ${CMAKE_BINARY_DIR}/bin/zdhout
          DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${ZDH_MAN_DIR}/zdhinout.1.gz ${ZDH_MAN_DIR}/zdhin.1.gz ${ZDH_MAN_DIR}/zdhout.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
if(TARGET zdhelp)
  install(FILES ${CMAKE_SOURCE_DIR}/planner/ZDHELP.HLP DESTINATION ${ZDH_INSTALL_DATADIR})
  install(FILES ${ZDH_MAN_DIR}/zdhelp.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
if(TARGET zdsim)
  install(FILES ${ZDH_MAN_DIR}/zdsim.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
if(TARGET zdhproxy AND EXISTS ${CMAKE_SOURCE_DIR}/man/zdhproxy.1.in)
  install(FILES ${ZDH_MAN_DIR}/zdhproxy.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
