# `cmake --install build --prefix PREFIX` lays out the application folder
# under PREFIX/lib/vexmoor, with a launcher in PREFIX/bin and a desktop entry.
include(GNUInstallDirs)
set(VEXMOOR_INSTALL_APP_DIR ${CMAKE_INSTALL_LIBDIR}/vexmoor)

install(TARGETS vexmoor Brenlow
        RUNTIME DESTINATION ${VEXMOOR_INSTALL_APP_DIR}
        LIBRARY DESTINATION ${VEXMOOR_INSTALL_APP_DIR})
install(TARGETS cadengine LIBRARY DESTINATION ${VEXMOOR_INSTALL_APP_DIR}/controls)
install(FILES ${CMAKE_SOURCE_DIR}/res/start.ini DESTINATION ${VEXMOOR_INSTALL_APP_DIR})
foreach(folder language lng Hints dwg)
  install(DIRECTORY ${VEXMOOR_APP_DIR}/${folder} DESTINATION ${VEXMOOR_INSTALL_APP_DIR} OPTIONAL)
endforeach()

file(READ ${CMAKE_SOURCE_DIR}/dist/vexmoor.in launcher)
string(REPLACE "@VEXMOOR_INSTALL_APP_DIR@" "${VEXMOOR_INSTALL_APP_DIR}" launcher "${launcher}")
file(WRITE ${CMAKE_BINARY_DIR}/dist/vexmoor "${launcher}")
install(PROGRAMS ${CMAKE_BINARY_DIR}/dist/vexmoor DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/vexmoor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/res/Images/label.vexmoor.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME vexmoor.png)
install(FILES ${CMAKE_SOURCE_DIR}/dist/org.vexmoor.Halvern.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
