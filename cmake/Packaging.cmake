# Desktop integration (menu entry, icons, AppStream data) and the .deb.
# The executable's own install rule lives next to its target in src/main.

include(GNUInstallDirs)

# Reverse-DNS id shared by the desktop entry, the icon and the AppStream component.
set(VANTELO_APP_ID io.vantelo.Vantelo)
set(VANTELO_HOMEPAGE https://vantelo.example/)
set(_vantelo_packaging ${CMAKE_CURRENT_LIST_DIR}/../packaging)
cmake_path(NORMAL_PATH _vantelo_packaging)

# The program looks for its skin library next to itself first and writes it
# there when missing. An installed program's directory is not writable by its
# users, so the package carries the library where that first look finds it.
# A shared library needs no execute bit to be loaded.
install(FILES $<TARGET_FILE:SkinH_EL> DESTINATION ${CMAKE_INSTALL_BINDIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(FILES ${_vantelo_packaging}/${VANTELO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_vantelo_packaging}/${VANTELO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${VANTELO_APP_ID}.png)
endforeach()
# The picture the AppStream data points to, shipped with the documentation.
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/main-window.png)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/main-window.png DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# --- CPack: one Debian package ---------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vantelo developers")
set(CPACK_PACKAGE_CONTACT "Vantelo maintainers <maintainers@vantelo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for a publisher's live television")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VANTELO_HOMEPAGE})
# Libraries come from dpkg-shlibdeps over the program and the skin library.
# What is reached by other means is named: the browser hand-off runs
# xdg-open, the Chinese texts need a CJK font, and the web engine plays live
# H.264/AAC video only with GStreamer's decoders (libav), the parsers and
# demuxers of media source playback (good, bad) and a sound output
# (PulseAudio/PipeWire, ALSA when there is no sound server).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "xdg-utils, fonts-noto-cjk, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, \
gstreamer1.0-plugins-bad, gstreamer1.0-libav, gstreamer1.0-pulseaudio, gstreamer1.0-alsa")
# CPack puts the summary first and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vantelo shows the live-broadcast region of a web publisher's TV page in a
small window of its own, opens the framed TV schedule, hands the publisher's
home page and movie site to the desktop's browser and checks for updates.")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/out/" "__pycache__")

include(CPack)
