# Cross-builds the rules, the platform layer and their tests for 64-bit
# Windows with Debian's MinGW-w64, and runs the tests under Wine:
#   cmake -S . -B build-wine -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DHALVANE_QT=OFF
# The compilers are named with their -posix suffix: the -win32 flavour has no
# std::thread or <mutex>, and installing it re-points the unsuffixed names.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HALVANE_MINGW_TRIPLET x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER ${HALVANE_MINGW_TRIPLET}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER ${HALVANE_MINGW_TRIPLET}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER ${HALVANE_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HALVANE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must not hand the host's libraries to the cross build.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${HALVANE_MINGW_TRIPLET}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# One self-contained executable per program: no libstdc++, libgcc or
# winpthread DLL has to be found at run time, under Wine or on Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# ctest runs the test programs through Wine's loader. Debian 12 puts no wine64
# on the path; later releases name the loader wine.
find_program(HALVANE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT HALVANE_WINE)
    find_program(HALVANE_WINE NAMES wine64 wine)
endif()
if(HALVANE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HALVANE_WINE})
endif()
