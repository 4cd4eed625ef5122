# vel_plugin_module_exports(target): a plug-in module exports only what plugin_exports.map names,
# and links with no symbol left undefined, so a missing piece fails the build, not the host.
# In a clang build with sanitizers the runtime is not linked into shared objects: the host
# program brings it, and the module's references to it stay open on purpose.
function(vel_plugin_module_exports target)
  if(WIN32)
    return()
  endif()
  target_link_options(${target} PRIVATE -Wl,--version-script=${CMAKE_CURRENT_FUNCTION_LIST_DIR}/plugin_exports.map)
  if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (VEL_FUZZ OR VEL_SANITIZE)))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# vel_plugin_product(NAME RECORD record [HEADER header] [LIBRARY lib SOURCES files...]
#                    [LIBS targets...] [VST3] [LV2] [INSTALL] [DIRECTORY dir]): a plug-in product of the
# framework, made from its record (a vel::Product object, such as hox::kIvraProduct, declared in
# header, by default product.h of the calling folder). With LIBRARY, the static library lib of
# the product's SOURCES on the framework; LIBS are linked into the module besides. The folder
# joins the layer check as a product. The CLAP entry is written here from the record, so the
# product has no entry code. Without RECORD, SOURCES go into the module itself, which brings its
# own clap_entry (the tests' raw CLAP plug-ins). NAME.clap at the top of the build folder (or in dir), exporting clap_entry (and, with VST3,
# the VST3 entry points of the wrapper, which reaches the plug-in through that same clap_entry);
# with VST3 also the bundle NAME.vst3 beside it, holding the same binary
# (Contents/x86_64-linux/NAME.so or Contents/x86_64-win/NAME.vst3) and
# Contents/Resources/moduleinfo.json written by vel-moduleinfo from the module itself (a cross
# build runs it only through an emulator), built by the target NAME_vst3; with LV2 (Linux only)
# also the bundle NAME.lv2 (NAME.so, manifest.ttl, NAME.ttl and, with factory presets,
# presets.ttl, the .ttl written by vel-lv2bundle from the binary), built by the target NAME_lv2;
# with INSTALL the install rules for all of them.
function(vel_plugin_product name)
  cmake_parse_arguments(P "VST3;LV2;INSTALL" "DIRECTORY;RECORD;HEADER;LIBRARY" "SOURCES;LIBS" ${ARGN})
  if(WIN32)
    set(P_LV2 OFF) # LV2 is built for Linux only
  endif()
  if(NOT P_DIRECTORY)
    set(P_DIRECTORY ${PROJECT_BINARY_DIR})
  endif()
  if(NOT P_RECORD)
    # A module that brings its own clap_entry in SOURCES (the tests' raw CLAP plug-ins).
    add_library(${name} MODULE ${P_SOURCES})
    target_link_libraries(${name} PRIVATE ${P_LIBS})
    vel_plugin_module(${name} "${P_VST3}" "${P_LV2}" "${P_INSTALL}" "${P_DIRECTORY}")
    return()
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT P_HEADER)
    set(P_HEADER ${folder}/product.h)
  endif()
  vel_layer_check_product(${folder})
  if(P_LIBRARY)
    add_library(${P_LIBRARY} STATIC ${P_SOURCES})
    target_include_directories(${P_LIBRARY} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${P_LIBRARY} PUBLIC vel vel_ui)
    vel_layer_check(${P_LIBRARY})
    list(APPEND P_LIBS ${P_LIBRARY})
  elseif(P_SOURCES)
    message(FATAL_ERROR "vel_plugin_product(${name}): SOURCES go into the product's LIBRARY")
  endif()
  set(entry ${CMAKE_CURRENT_BINARY_DIR}/${name}_clap_entry.cpp)
  file(CONFIGURE OUTPUT ${entry} CONTENT
"// Written by vel_plugin_product: ${name}'s CLAP entry, made from its product record.
#include \"${P_HEADER}\"
#include \"vel/shell/product_entry.h\"

VEL_PRODUCT_ENTRY(${P_RECORD})
")
  add_library(${name} MODULE ${entry})
  target_link_libraries(${name} PRIVATE ${P_LIBS} vel_shell)
  vel_plugin_module(${name} "${P_VST3}" "${P_LV2}" "${P_INSTALL}" "${P_DIRECTORY}")
endfunction()

# What every plug-in module gets: its name and place, its exports, the VST3 bundle and the
# install rules as vel_plugin_product describes them.
function(vel_plugin_module name P_VST3 P_LV2 P_INSTALL P_DIRECTORY)
  if(P_VST3)
    target_link_libraries(${name} PRIVATE vel_vst3_entry vel_vst3_wrapper)
  endif()
  if(P_LV2)
    target_link_libraries(${name} PRIVATE vel_lv2_entry vel_lv2_wrapper)
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${P_DIRECTORY}
    RUNTIME_OUTPUT_DIRECTORY ${P_DIRECTORY}
    SUFFIX ".clap")
  vel_plugin_module_exports(${name})

  set(bundle ${P_DIRECTORY}/${name}.vst3)
  if(P_VST3)
    if(WIN32)
      set(arch x86_64-win)
      set(binary_name ${name}.vst3)
    else()
      set(arch x86_64-linux)
      set(binary_name ${name}.so)
    endif()
    set(binary ${bundle}/Contents/${arch}/${binary_name})
    set(moduleinfo ${bundle}/Contents/Resources/moduleinfo.json)
    set(outputs ${binary})
    set(commands
      COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}/Contents/${arch} ${bundle}/Contents/Resources
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${name}> ${binary})
    if(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
      list(APPEND outputs ${moduleinfo})
      list(APPEND commands COMMAND vel-moduleinfo ${binary} ${moduleinfo})
    else()
      message(STATUS "${name}.vst3: no emulator to run vel-moduleinfo in this cross build, so no moduleinfo.json")
    endif()
    add_custom_command(OUTPUT ${outputs} ${commands}
      DEPENDS ${name} vel-moduleinfo
      COMMENT "Bundling ${name}.vst3"
      VERBATIM)
    add_custom_target(${name}_vst3 ALL DEPENDS ${outputs})
  endif()

  set(lv2_bundle ${P_DIRECTORY}/${name}.lv2)
  if(P_LV2)
    # The same binary once more, and its .ttl written by vel-lv2bundle from the binary itself.
    set(lv2_binary ${lv2_bundle}/${name}.so)
    add_custom_command(OUTPUT ${lv2_binary} ${lv2_bundle}/manifest.ttl ${lv2_bundle}/${name}.ttl
      COMMAND ${CMAKE_COMMAND} -E make_directory ${lv2_bundle}
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${name}> ${lv2_binary}
      COMMAND vel-lv2bundle ${lv2_binary}
      DEPENDS ${name} vel-lv2bundle
      COMMENT "Bundling ${name}.lv2"
      VERBATIM)
    add_custom_target(${name}_lv2 ALL DEPENDS ${lv2_binary})
  endif()

  if(NOT P_INSTALL)
    return()
  endif()
  if(NOT WIN32)
    include(GNUInstallDirs)
    # A user's ~/.clap by default; with a prefix, given when configuring
    # (-DCMAKE_INSTALL_PREFIX=/usr) or when installing (cmake --install DIR --prefix /usr),
    # PREFIX/lib/clap. Decided at install time, because --prefix exists only then.
    if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
      set(VEL_DEFAULT_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}" CACHE INTERNAL "")
    endif()
    install(CODE "
      if(\"\${CMAKE_INSTALL_PREFIX}\" STREQUAL \"${VEL_DEFAULT_INSTALL_PREFIX}\")
        set(vel_clap_dir \"\$ENV{HOME}/.clap\")
      else()
        set(vel_clap_dir \"\${CMAKE_INSTALL_PREFIX}/lib/clap\")
      endif()
      file(INSTALL DESTINATION \"\${vel_clap_dir}\" TYPE MODULE FILES \"$<TARGET_FILE:${name}>\")")
    if(P_VST3)
      # The bundle the same way: ~/.vst3 by default, PREFIX/lib/vst3 with a prefix.
      install(CODE "
        if(\"\${CMAKE_INSTALL_PREFIX}\" STREQUAL \"${VEL_DEFAULT_INSTALL_PREFIX}\")
          set(vel_vst3_dir \"\$ENV{HOME}/.vst3\")
        else()
          set(vel_vst3_dir \"\${CMAKE_INSTALL_PREFIX}/lib/vst3\")
        endif()
        file(INSTALL DESTINATION \"\${vel_vst3_dir}\" TYPE DIRECTORY FILES \"${bundle}\" USE_SOURCE_PERMISSIONS)")
    endif()
    if(P_LV2)
      # The LV2 bundle likewise: ~/.lv2 by default, PREFIX/lib/lv2 with a prefix.
      install(CODE "
        if(\"\${CMAKE_INSTALL_PREFIX}\" STREQUAL \"${VEL_DEFAULT_INSTALL_PREFIX}\")
          set(vel_lv2_dir \"\$ENV{HOME}/.lv2\")
        else()
          set(vel_lv2_dir \"\${CMAKE_INSTALL_PREFIX}/lib/lv2\")
        endif()
        file(INSTALL DESTINATION \"\${vel_lv2_dir}\" TYPE DIRECTORY FILES \"${lv2_bundle}\" USE_SOURCE_PERMISSIONS)")
    endif()
  else()
    install(TARGETS ${name} LIBRARY DESTINATION "Common Files/CLAP" RUNTIME DESTINATION "Common Files/CLAP")
    if(P_VST3)
      install(DIRECTORY ${bundle} DESTINATION "Common Files/VST3")
    endif()
  endif()
endfunction()

# vel_add_products(): every folder at the top of the source tree whose CMakeLists.txt makes a
# product (calls vel_plugin_product), so that a new product is a new folder and no file of the
# build changes.
function(vel_add_products)
  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/*)
  foreach(folder IN LISTS folders)
    set(list_file ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} AND EXISTS ${list_file})
      file(STRINGS ${list_file} makes REGEX "^[ \t]*vel_plugin_product[ \t]*\\(")
      if(makes)
        add_subdirectory(${folder})
      endif()
    endif()
  endforeach()
endfunction()
