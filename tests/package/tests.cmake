# Checks of the Debian package: built once by package_build (scripts/deb.sh, its own tree in
# build/package), then read by every other script here.
if(TAMBOREL_TESTS)
    add_test(NAME package_build COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/deb.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(package_build PROPERTIES TIMEOUT 600 FIXTURES_SETUP debian_package)
    # The source package and the binary one dpkg-buildpackage builds from it (`make source-deb`).
    add_test(NAME package_source_build
             COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/source-deb.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(package_source_build PROPERTIES TIMEOUT 900 FIXTURES_SETUP source_package)
    file(GLOB PACKAGE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/package/*.sh)
    foreach(script ${PACKAGE_TESTS})
        get_filename_component(test_name ${script} NAME_WE)
        add_test(NAME package_${test_name}
                 COMMAND sh ${script} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
        set_tests_properties(package_${test_name} PROPERTIES TIMEOUT 300
                             FIXTURES_REQUIRED debian_package)
    endforeach()
    set_tests_properties(package_source_package PROPERTIES FIXTURES_REQUIRED "debian_package;source_package")
    # The ones that start the game take an X server each, as the window tests do.
    set_tests_properties(package_window package_launcher package_installed_game
                         PROPERTIES RESOURCE_LOCK xserver)
endif()
