# The Debian packages, made by `cpack -G DEB` in the build folder (scripts/package.sh):
# - tarnvale: the viewer, tarnscene and the viewer's data (install component "viewer");
# - libtarnscene-dev: the scene loader's static library, headers, CMake package and pkg-config
#   file (component "dev").
# The programs' dependencies are computed from their binaries by dpkg-shlibdeps. The library
# package's cannot be computed: its headers include OGRE's, and its static library needs
# pugixml's library to link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Tarnvale authors")
set(CPACK_PACKAGE_CONTACT "Tarnvale <dev@tarnvale.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL viewer dev)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE tarnvale)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_VIEWER_PACKAGE_NAME tarnvale)
set(CPACK_DEBIAN_VIEWER_PACKAGE_SECTION graphics)
# Loaded at run time, so not seen in the binaries: Mesa draws the web menu.
set(CPACK_DEBIAN_VIEWER_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
set(CPACK_COMPONENT_VIEWER_DESCRIPTION "viewer for 3D scenes of the Tarnvale scene format
Tarnvale shows a 3D scene described in its XML scene format through the OGRE
engine, with a camera that orbits the scene and an HTML menu over the view.
Without a scene it shows its bundled animated scissor lift.

The package also holds tarnscene, which checks a scene file, prints it as JSON
or renders one picture of it off screen.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtarnscene-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libogre-1.12-dev, libpugixml-dev")
set(CPACK_COMPONENT_DEV_DESCRIPTION "loader library for Tarnvale scene files (development files)
TarnScene reads scenes of the Tarnvale XML scene format into an OGRE scene
manager: nodes, entities, lights, cameras, particle systems, environment,
render textures and keyframe animations, with a callback for each step.

This package holds the static library, its headers, a CMake package
(find_package(TarnScene)) and a pkg-config file (tarnscene).")

include(CPack)
