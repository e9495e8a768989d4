# LibreOffice's UNO SDK as one imported target, LibreOffice::UNO. Debian's libreoffice-dev ships
# only the core headers; the interface headers are generated here with cppumaker from the type
# libraries of the installed office, into the build tree.

set(LIBREOFFICE_PROGRAM_DIR /usr/lib/libreoffice/program)
set(LIBREOFFICE_SDK_DIR /usr/lib/libreoffice/sdk)
find_program(CPPUMAKER cppumaker PATHS ${LIBREOFFICE_SDK_DIR}/bin NO_DEFAULT_PATH REQUIRED)

set(UNO_HEADERS_DIR ${PROJECT_BINARY_DIR}/uno-headers)
set(_uno_types ${LIBREOFFICE_PROGRAM_DIR}/types.rdb ${LIBREOFFICE_PROGRAM_DIR}/types/offapi.rdb)
if(NOT EXISTS ${UNO_HEADERS_DIR}/com/sun/star/sheet/XSpreadsheetDocument.hpp)
    message(STATUS "Generating UNO headers into ${UNO_HEADERS_DIR}")
    execute_process(
        COMMAND ${CPPUMAKER} -Gc -O${UNO_HEADERS_DIR} ${_uno_types}
        RESULT_VARIABLE _cppumaker_result)
    if(NOT _cppumaker_result EQUAL 0)
        message(FATAL_ERROR "cppumaker failed (${_cppumaker_result})")
    endif()
endif()

add_library(LibreOffice::UNO INTERFACE IMPORTED)
target_include_directories(LibreOffice::UNO SYSTEM INTERFACE
    /usr/include/libreoffice ${UNO_HEADERS_DIR})
target_compile_definitions(LibreOffice::UNO INTERFACE LINUX UNX GCC CPPU_ENV=gcc3
    LIBREOFFICE_PROGRAM_DIR="${LIBREOFFICE_PROGRAM_DIR}")
target_link_libraries(LibreOffice::UNO INTERFACE
    ${LIBREOFFICE_SDK_DIR}/lib/libuno_cppuhelpergcc3.so
    ${LIBREOFFICE_SDK_DIR}/lib/libuno_cppu.so
    ${LIBREOFFICE_SDK_DIR}/lib/libuno_salhelpergcc3.so
    ${LIBREOFFICE_SDK_DIR}/lib/libuno_sal.so)
# The UNO libraries find the rest of the office beside themselves only with this run path.
target_link_options(LibreOffice::UNO INTERFACE
    -Wl,-rpath,${LIBREOFFICE_PROGRAM_DIR} -Wl,-rpath-link,${LIBREOFFICE_PROGRAM_DIR})
