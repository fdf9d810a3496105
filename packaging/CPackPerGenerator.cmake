# Read by cpack once for each package kind, after CPackConfig.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)
if(CPACK_GENERATOR STREQUAL "NSIS")
    # Quorix-<version>-win64-setup.exe beside the portable ZIP.
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
    # The languages with their texts and the choice by locale (Packaging.cmake), written into the script itself.
    file(READ "${CPACK_QUORIX_INSTALLER_LANGUAGES}" CPACK_QUORIX_NSIS_LANGUAGES)
elseif(CPACK_GENERATOR STREQUAL "ZIP")
    # The ZIP holds one folder named like the installed program folder, Quorix\. Unpacked anywhere outside
    # Program Files, the program keeps its settings beside itself.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_PACKAGING_INSTALL_PREFIX "/${CPACK_PACKAGE_INSTALL_DIRECTORY}")
endif()
