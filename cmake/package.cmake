# `make package`: a Debian package made by CPack from the install rules, with its
# dependencies computed from the program's shared libraries (dpkg-shlibdeps, from
# dpkg-dev). Included from the top CMakeLists.txt after the install rules.
set(SATZ_PACKAGE_MAINTAINER "Satzwandlerei developers <satzwandlerei@example.org>"
    CACHE STRING "The package's Maintainer field")

# The changelog's latest entry names the version the package is made of: a release whose
# version in project() was changed without an entry stops here, not at lintian.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog SATZ_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT SATZ_CHANGELOG_TOP MATCHES "^satzwandlerei \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog: its first entry must be for version "
                        "${PROJECT_VERSION} (project() in CMakeLists.txt), not: ${SATZ_CHANGELOG_TOP}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME satzwandlerei)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${SATZ_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SATZ_PACKAGE_MAINTAINER})
# satzwandlerei_<version>_<arch>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "drill in German active and passive voice for English speakers")
# The extended description under the summary; CPack puts a space before each line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A full-screen terminal drill for learners of German who know English. It
trains turning German sentences between the active and the passive voice in
seven tenses, with 96 built-in sentence pairs; the learner types the missing
letters of one sentence, and each session is graded. A teacher can check and
drill a file of items of their own.")
include(CPack)
