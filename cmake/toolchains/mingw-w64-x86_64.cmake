# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads variant), run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_SYSTEM_VERSION 6.0)

set(BRIMLAKE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRIMLAKE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRIMLAKE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BRIMLAKE_MINGW_TRIPLE}-windres)

# Libraries and headers come from the mingw-w64 tree only; programs (cmake, node, python) from the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${BRIMLAKE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must not hand out the build machine's Linux libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${BRIMLAKE_MINGW_TRIPLE}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# One self-contained executable: the C and C++ runtimes and winpthreads linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Windows programs built here run under Wine (tests, test discovery), through the project's
# wrapper that keeps a prefix of its own.
get_filename_component(BRIMLAKE_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../../scripts/wine ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRIMLAKE_WINE_RUN})
