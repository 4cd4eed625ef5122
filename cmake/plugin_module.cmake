# vel_plugin_module_exports(target): a plug-in module exports only what ivra/exports.map names,
# and links with no symbol left undefined, so a missing piece fails the build, not the host.
# In a clang build with sanitizers the runtime is not linked into shared objects: the host
# program brings it, and the module's references to it stay open on purpose.
function(vel_plugin_module_exports target)
  if(WIN32)
    return()
  endif()
  target_link_options(${target} PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/ivra/exports.map)
  if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (VEL_FUZZ OR VEL_SANITIZE)))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
