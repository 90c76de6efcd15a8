# Installs the build into a fresh prefix, builds the consumer project against it, runs it, and
# runs the installed tarnscene. Building the consumer also compiles every installed header on its
# own, and fails when one of them brings in pugixml's. Arguments: -DBUILD_DIR= -DPREFIX=
# -DCONSUMER_SOURCE=
file(REMOVE_RECURSE ${PREFIX})

function(run_step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${out}\n${err}")
  endif()
  set(step_output "${out}" PARENT_SCOPE)
endfunction()

run_step(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
foreach(installed include/Tarn/TarnScene.h bin/tarnscene)
  if(NOT EXISTS ${PREFIX}/${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
run_step(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${PREFIX}/consumer-build -DCMAKE_PREFIX_PATH=${PREFIX})
run_step(${CMAKE_COMMAND} --build ${PREFIX}/consumer-build)
run_step(${PREFIX}/consumer-build/tarnscene_consumer)
message(STATUS "${step_output}")
run_step(${PREFIX}/bin/tarnscene --help)
