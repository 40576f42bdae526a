# The Windows installer (NSIS): packaging/brimlake-setup-<version>-x64.exe in the build folder,
# with brimlake.exe and the shipped WebView2 setup helper. The test-only loopback build adds
# packaging/brimlake-setup-loopback.exe, the same installer with the loopback helper, for the
# installer tests; it is never shipped.
find_program(BRIMLAKE_MAKENSIS makensis REQUIRED)

# brimlake_windows_installer(<target> <output file> <helper target>)
function(brimlake_windows_installer target output helper)
  set(script ${PROJECT_SOURCE_DIR}/packaging/windows/brimlake.nsi)
  set(icon ${PROJECT_SOURCE_DIR}/icons/icon.ico)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${BRIMLAKE_MAKENSIS} -V2 -WX -NOCD
            -DPRODUCT=${BRIMLAKE_PRODUCT_NAME} -DVERSION=${PROJECT_VERSION}
            -DAPP_ID=dev.brimlake.desktop
            -DPROGRAM=$<TARGET_FILE:brimlake> -DWEBVIEW2_SETUP=$<TARGET_FILE:${helper}>
            -DICON=${icon} -DOUTFILE=${output} ${script}
    DEPENDS ${script} ${PROJECT_SOURCE_DIR}/packaging/windows/shortcut_app_id.nsh ${icon} brimlake
            ${helper}
    COMMENT "Making the Windows installer ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

set(BRIMLAKE_WINDOWS_INSTALLER
    ${PROJECT_BINARY_DIR}/packaging/brimlake-setup-${PROJECT_VERSION}-x64.exe)
brimlake_windows_installer(brimlake_windows_installer ${BRIMLAKE_WINDOWS_INSTALLER}
                           brimlake_webview2_setup)
if(BRIMLAKE_TEST_LOOPBACK_BOOTSTRAPPER)
  set(BRIMLAKE_LOOPBACK_INSTALLER ${PROJECT_BINARY_DIR}/packaging/brimlake-setup-loopback.exe)
  brimlake_windows_installer(brimlake_windows_installer_loopback ${BRIMLAKE_LOOPBACK_INSTALLER}
                             brimlake_webview2_setup_loopback)
endif()
