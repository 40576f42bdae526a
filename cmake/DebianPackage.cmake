# The Debian package (cpack -G DEB in a release build): the program, its desktop integration
# (cmake/Install.cmake), a manual page, and the copyright file and changelog Debian expects under
# /usr/share/doc/brimlake. Name and version come from cmake/Version.cmake; the summary and
# description are the AppStream record's, so users read the same text in every software centre.
find_program(BRIMLAKE_GZIP gzip REQUIRED)
set(brimlake_package_dir ${PROJECT_BINARY_DIR}/packaging)
set(brimlake_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})

# The changelog's newest entry and the AppStream record's newest release name the version the
# program compiles in; a release that updates one but not the others stops here.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog brimlake_changelog_top LIMIT_COUNT 1)
string(REGEX MATCH "^${PROJECT_NAME} \\(([^)-]+)-([^)]+)\\)" _ "${brimlake_changelog_top}")
set(brimlake_changelog_version "${CMAKE_MATCH_1}")
set(brimlake_debian_revision "${CMAKE_MATCH_2}")
file(READ ${PROJECT_SOURCE_DIR}/data/dev.brimlake.desktop.metainfo.xml brimlake_metainfo)
string(REGEX MATCH "<release version=\"([^\"]+)\"" _ "${brimlake_metainfo}")
set(brimlake_release_version "${CMAKE_MATCH_1}")
if(NOT brimlake_changelog_version STREQUAL PROJECT_VERSION OR
   NOT brimlake_release_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR
    "The program's version is ${PROJECT_VERSION} (src/config/identity.hpp), but "
    "packaging/debian/changelog starts with '${brimlake_changelog_version}' and the AppStream "
    "record's newest release is '${brimlake_release_version}'")
endif()

# Debian wants these compressed at the highest level, without a time stamp (gzip -9n).
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/brimlake.1.in
               ${brimlake_package_dir}/brimlake.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog
               ${brimlake_package_dir}/changelog.Debian COPYONLY)
set(brimlake_compressed)
foreach(name brimlake.1 changelog.Debian)
  set(source ${brimlake_package_dir}/${name})
  add_custom_command(
    OUTPUT ${source}.gz
    COMMAND ${BRIMLAKE_GZIP} -9nkf ${source}
    DEPENDS ${source}
    COMMENT "Compressing ${name} for the Debian package"
    VERBATIM)
  list(APPEND brimlake_compressed ${source}.gz)
endforeach()
add_custom_target(brimlake_package_documents ALL DEPENDS ${brimlake_compressed})
install(FILES ${brimlake_package_dir}/brimlake.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${brimlake_package_dir}/changelog.Debian.gz
              ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
        DESTINATION ${brimlake_doc_dir})

# brimlake_wrap_words(<text> <out_var>): <text> in lines of at most 79 columns, which Debian's
# description fields want and CPack does not make.
function(brimlake_wrap_words text out_var)
  string(REPLACE " " ";" words "${text}")
  set(wrapped "")
  set(line "")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line AND length GREATER 78)
      string(APPEND wrapped "${line}\n")
      set(line "${word}")
    elseif(line)
      string(APPEND line " ${word}")
    else()
      set(line "${word}")
    endif()
  endforeach()
  set(${out_var} "${wrapped}${line}" PARENT_SCOPE)
endfunction()

# The AppStream record's one-line summary and its description paragraphs.
string(REGEX MATCH "<summary>([^<]+)</summary>" _ "${brimlake_metainfo}")
set(brimlake_summary "${CMAKE_MATCH_1}")
string(FIND "${brimlake_metainfo}" "<releases>" brimlake_releases_at)
string(SUBSTRING "${brimlake_metainfo}" 0 ${brimlake_releases_at} brimlake_component)
string(REGEX MATCH "<description>(.*)</description>" _ "${brimlake_component}")
string(REGEX MATCHALL "<p>[^<]+</p>" brimlake_paragraphs "${CMAKE_MATCH_1}")
set(brimlake_description "${brimlake_summary}")
set(brimlake_separator "")
foreach(paragraph IN LISTS brimlake_paragraphs)
  string(REGEX REPLACE "</?p>" "" paragraph "${paragraph}")
  string(REGEX REPLACE "[ \t\r\n]+" " " paragraph "${paragraph}")
  string(STRIP "${paragraph}" paragraph)
  brimlake_wrap_words("${paragraph}" paragraph)
  string(APPEND brimlake_description "${brimlake_separator}\n${paragraph}")
  set(brimlake_separator "\n.")
endforeach()
string(STRIP "${brimlake_description}" brimlake_description)
string(REGEX MATCH "<url type=\"homepage\">([^<]+)</url>" _ "${brimlake_metainfo}")
set(brimlake_homepage "${CMAKE_MATCH_1}")
if(NOT brimlake_summary OR NOT brimlake_paragraphs OR NOT brimlake_homepage)
  message(FATAL_ERROR "cannot read the summary, description and homepage from the AppStream record")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # brimlake_<version>-<revision>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_RELEASE ${brimlake_debian_revision})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "brimlake developers <dev@brimlake.dev>")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${brimlake_homepage}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${brimlake_description}")
# Depends is read from the program's shared libraries, never written by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Spell checking goes through the engine's enchant (a dependency of WebKitGTK), which checks
# nothing without a dictionary; English is what the program falls back to.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-en-us | hunspell-dictionary")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package carries a stripped program; its debug information goes to brimlake-dbgsym (a
# .ddeb beside it), found through the program's build id.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
