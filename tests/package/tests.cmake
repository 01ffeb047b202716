# Checks of the Debian package: built once by package_build (scripts/deb.sh: the source package
# and the binary one dpkg-buildpackage builds from it, in build/source-package), then read by
# every other script here.
if(TAMBOREL_TESTS)
    add_test(NAME package_build COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/deb.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(package_build PROPERTIES TIMEOUT 900 FIXTURES_SETUP debian_package)
    file(GLOB PACKAGE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/package/*.sh)
    foreach(script ${PACKAGE_TESTS})
        get_filename_component(test_name ${script} NAME_WE)
        add_test(NAME package_${test_name}
                 COMMAND sh ${script} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
        set_tests_properties(package_${test_name} PROPERTIES TIMEOUT 300
                             FIXTURES_REQUIRED debian_package)
    endforeach()
    # The ones that start the game take an X server each, as the window tests do.
    set_tests_properties(package_window package_launcher package_installed_game
                         PROPERTIES RESOURCE_LOCK xserver)
    # Both install from the package's build tree, whose install_manifest.txt each rewrites.
    set_tests_properties(package_make_install package_install_prefix
                         PROPERTIES RESOURCE_LOCK package_tree)
    # A second build of both packages, from a copy of the source.
    set_tests_properties(package_reproducible PROPERTIES TIMEOUT 900)
endif()
