# Makes the Debian packages from the build with CPack, checks them with lintian, unpacks them
# with dpkg-deb into a scratch root and uses them from there as a user would: tarnscene's
# version and a check of a real scene, the viewer run from a folder that is not the build's with
# its configuration and state folders inside the scratch root, and a program outside the project
# that finds the library through CMake and through pkg-config.
# Arguments: -DBUILD_DIR= -DSCRATCH= -DLIBDIR= -DVERSION= -DCONSUMER_SOURCE= -DCHESS_SCENE_DIR=
# The scratch folder is removed at the end, also after a failure, unless TARNVALE_KEEP_TEST_DIRS
# is set.
set(root ${SCRATCH}/root)
set(home ${SCRATCH}/home)
set(work ${SCRATCH}/work)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/packages ${root} ${home} ${work})

function(clean_up)
  if(NOT DEFINED ENV{TARNVALE_KEEP_TEST_DIRS})
    file(REMOVE_RECURSE ${SCRATCH})
  endif()
endfunction()

function(fail text)
  clean_up()
  message(FATAL_ERROR "${text}")
endfunction()

# Runs a command in the working folder given first; step_output holds its standard output. The
# time limit only keeps a hung program from holding the test until CTest's own limit.
function(run_in folder)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${folder} TIMEOUT 240
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    fail("failed (${result}): ${ARGN}\n${out}\n${err}")
  endif()
  set(step_output "${out}" PARENT_SCOPE)
endfunction()

function(expect_match text pattern what)
  if(NOT text MATCHES "${pattern}")
    fail("${what}: '${pattern}' not found in\n${text}")
  endif()
endfunction()

function(expect_files)
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS ${file})
      fail("missing: ${file}")
    endif()
  endforeach()
endfunction()

# The packages and lintian's verdict.
run_in(${BUILD_DIR} cpack -G DEB -B ${SCRATCH}/packages)
file(GLOB packages ${SCRATCH}/packages/*.deb)
list(LENGTH packages package_count)
if(NOT package_count EQUAL 2)
  fail("expected the packages tarnvale and libtarnscene-dev, got: ${packages}")
endif()
run_in(${SCRATCH} lintian --fail-on error ${packages})
foreach(package IN LISTS packages)
  run_in(${SCRATCH} dpkg-deb -x ${package} ${root})
endforeach()

set(usr ${root}/usr)
expect_files(${usr}/bin/tarnvale ${usr}/bin/tarnscene ${usr}/share/tarnvale/plugins.cfg
  ${usr}/share/tarnvale/media/models/1.scene ${usr}/share/tarnvale/media/html_gui/modal_tree.html
  ${usr}/share/tarnvale/media/overlays/cursor.overlay
  ${usr}/share/man/man1/tarnvale.1.gz ${usr}/share/man/man1/tarnscene.1.gz
  ${usr}/share/applications/tarnvale.desktop ${usr}/share/mime/packages/tarnvale.xml
  ${usr}/share/thumbnailers/tarnvale.thumbnailer
  ${usr}/include/Tarn/TarnScene.h ${usr}/${LIBDIR}/libTarnScene.a
  ${usr}/${LIBDIR}/cmake/TarnScene/TarnSceneConfig.cmake ${usr}/${LIBDIR}/pkgconfig/tarnscene.pc)
foreach(size 16 32 48 64 128 256)
  expect_files(${usr}/share/icons/hicolor/${size}x${size}/apps/tarnvale.png)
  run_in(${SCRATCH} identify -format "%w %h" ${usr}/share/icons/hicolor/${size}x${size}/apps/tarnvale.png)
  expect_match("${step_output}" "^${size} ${size}$" "the ${size} px icon")
endforeach()
expect_files(${usr}/share/icons/hicolor/scalable/apps/tarnvale.svg)
# A file opened from the desktop starts on the saved set-up; the window's class and the icon's
# name tie the window and the menu entry together.
file(READ ${usr}/share/applications/tarnvale.desktop desktop_entry)
expect_match("${desktop_entry}" "\nExec=tarnvale --restore-config %f\n" "desktop entry")
expect_match("${desktop_entry}" "\nIcon=tarnvale\n" "desktop entry")
expect_match("${desktop_entry}" "\nStartupWMClass=tarnvale\n" "desktop entry")
expect_match("${desktop_entry}" "\nMimeType=application/x-tarnvale-scene;\n" "desktop entry")
file(READ ${usr}/share/mime/packages/tarnvale.xml mime_type)
expect_match("${mime_type}" "<sub-class-of type=\"application/xml\"/>" "scene file type")
expect_match("${mime_type}" "<glob pattern=\"\\*.scene\"/>" "scene file type")

# The programs from the unpacked root.
foreach(program tarnscene tarnvale)
  run_in(${work} ${usr}/bin/${program} --version)
  expect_match("${step_output}" "^${program} ${VERSION}\nOGRE 1\\.12\\." "${program} --version")
endforeach()
run_in(${work} ${usr}/bin/tarnscene check ${CHESS_SCENE_DIR}/chess.scene)
expect_match("${step_output}" "^ok: " "tarnscene check")

# A scene file's thumbnail the way a file manager makes one: the thumbnailer entry's Exec line
# with %i, %o and %s filled in, its program found on the PATH.
file(READ ${usr}/share/thumbnailers/tarnvale.thumbnailer thumbnailer)
expect_match("${thumbnailer}" "\nMimeType=application/x-tarnvale-scene;\n" "thumbnailer")
if(NOT thumbnailer MATCHES "\nExec=([^\n]*)\n")
  fail("thumbnailer: no Exec line in\n${thumbnailer}")
endif()
set(thumbnail ${work}/chess-thumbnail.png)
set(thumbnail_command "${CMAKE_MATCH_1}")
string(REPLACE "%i" "${CHESS_SCENE_DIR}/chess.scene" thumbnail_command "${thumbnail_command}")
string(REPLACE "%o" "${thumbnail}" thumbnail_command "${thumbnail_command}")
string(REPLACE "%s" "128" thumbnail_command "${thumbnail_command}")
separate_arguments(thumbnail_command UNIX_COMMAND "${thumbnail_command}")
run_in(${work} ${CMAKE_COMMAND} -E env PATH=${usr}/bin:$ENV{PATH} ${thumbnail_command})
# Square, of the size asked for, and more than one colour: the scene, not only its background.
run_in(${SCRATCH} identify -format "%w %h %k" ${thumbnail})
expect_match("${step_output}" "^128 128 ([2-9]|[1-9][0-9]+)" "the thumbnail")

# The viewer from a folder of the user's, with a saved set-up in its configuration folder.
set(config_home ${home}/config)
set(state_home ${home}/state)
file(WRITE ${config_home}/tarnvale/ogre.cfg
  "Render System=OpenGL Rendering Subsystem\n\n[OpenGL Rendering Subsystem]\nFull Screen=No\nVideo Mode=1024 x 768\n")
set(viewer_environment ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${config_home} XDG_STATE_HOME=${state_home}
  TARNVALE_NO_MESSAGE_BOX=1)
run_in(${work} ${viewer_environment} ${usr}/bin/tarnvale --restore-config --frames 30 --screenshot lift.png)
expect_files(${work}/lift.png ${state_home}/tarnvale/Ogre.log ${config_home}/tarnvale/ogre.cfg)
foreach(left_out ogre.cfg Ogre.log plugins.cfg)
  if(EXISTS ${work}/${left_out})
    fail("the installed viewer wrote ${left_out} into the working folder")
  endif()
endforeach()
run_in(${work} identify -format "%w %h %k" lift.png)
expect_match("${step_output}" "^1024 768 " "the viewer's screenshot")
if(step_output MATCHES " 1$")
  fail("the viewer's screenshot is one colour")
endif()
file(READ ${state_home}/tarnvale/Ogre.log viewer_log)
expect_match("${viewer_log}" "${usr}/share/tarnvale/media/models" "the viewer's log")

# A scene named relative to the user's working folder.
file(COPY ${CHESS_SCENE_DIR} DESTINATION ${work}/scenes)
run_in(${work} ${viewer_environment} ${usr}/bin/tarnvale --restore-config --frames 30 --screenshot chess.png
  scenes/chess/chess.scene)
expect_files(${work}/chess.png)

# Programs outside the project, built against the unpacked library.
set(pkg_config_path ${usr}/${LIBDIR}/pkgconfig)
foreach(use_pkg_config OFF ON)
  set(consumer_build ${SCRATCH}/consumer-pkg-config-${use_pkg_config})
  run_in(${SCRATCH} ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pkg_config_path}
    ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${consumer_build} -DUSE_PKG_CONFIG=${use_pkg_config}
    -DCMAKE_PREFIX_PATH=${usr})
  file(READ ${consumer_build}/CMakeCache.txt consumer_cache)
  if(use_pkg_config)
    expect_match("${consumer_cache}" "TARNSCENE_LIBDIR:INTERNAL=${root}" "pkg-config's tarnscene")
  else()
    expect_match("${consumer_cache}" "TarnScene_DIR:PATH=${usr}/${LIBDIR}/cmake/TarnScene" "CMake's TarnScene")
  endif()
  run_in(${SCRATCH} ${CMAKE_COMMAND} --build ${consumer_build})
  run_in(${SCRATCH} ${consumer_build}/tarnscene_consumer)
  expect_match("${step_output}" "node Installed loaded" "the consumer")
endforeach()

clean_up()
