# Runs the preset tests once with their scratch folder inside a folder only its owner may enter,
# as a checkout in root's home (mode 0700) has it: a test that hands part of its work to another
# user must not depend on where the checkout lies.
cmake_policy(VERSION 3.20)
set(private "${WORK}/private")
file(REMOVE_RECURSE "${private}")
file(MAKE_DIRECTORY "${private}/tmp")
file(CHMOD "${private}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "VEL_TEST_TMP=${private}/tmp" "${PROGRAM}" --gtest_filter=Presets.*
  RESULT_VARIABLE failed)
file(REMOVE_RECURSE "${private}")
if(failed)
  message(FATAL_ERROR "the preset tests failed with their scratch folder under a folder of mode 0700")
endif()
