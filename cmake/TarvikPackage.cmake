# The Debian package: `cpack -G DEB` in a build directory (scripts/package does it from a release
# build) makes tarvikrm_<version>_<arch>.deb with every install component in it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvikrm)
set(CPACK_PACKAGE_VERSION "${TARVIK_SIGNATURE_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Tarvik Remote Monitor developers")
set(CPACK_PACKAGE_CONTACT "Tarvik Remote Monitor developers <maintainers@tarvikrm.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "monitor for the Tarvik ISDN dial-up server")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL monitor tools)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tarvikrm.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The dialogs are laid out for the Helvetica that this font package gives fontconfig.
# qt6-translations-l10n has the translations of Qt's own dialogs and buttons (docs/translations.md).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-urw-base35, qt6-translations-l10n")
# The long description; CPack puts the summary in front and turns the empty line into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tarvik Remote Monitor (tarvikrm) watches and steers a Tarvik ISDN dial-up
server on the same machine through its command pipe. One small window shows
the connections the server knows, which are up and on which B channel, their
traffic, time, costs and CAPI status, and dials, hangs up and switches
automatic dialling for the selected connection. The user interface is German.

The package also holds tarviksim, a stand-in server for trying the monitor
out, tarvikctl, a shell client that sends one command to the server, and
tarvikrelay, which carries the command pipe across an SSH-forwarded socket, and tarvik-exporter,
which serves the server's state to Prometheus.")

include(CPack)
