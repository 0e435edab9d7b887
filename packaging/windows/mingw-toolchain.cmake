# Cross-compiling for 64-bit Windows with Debian's mingw-w64, posix thread
# model (std::thread and Qt need it).  The cache variable
# VEKTORIA_WINDOWS_ROOT names the folder that holds the Windows builds of
# Qt and GMP.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${VEKTORIA_WINDOWS_ROOT})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VEKTORIA_WINDOWS_ROOT)
# GMP's pkg-config files, and none of this machine's.
set(ENV{PKG_CONFIG_LIBDIR} ${VEKTORIA_WINDOWS_ROOT}/gmp/lib/pkgconfig)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The same bytes from the same inputs: no link time in the executables.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
