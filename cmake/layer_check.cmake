# The layers of vel point down only. The linker catches a call into a higher layer, but not an
# include of one whose inline code needs nothing linked, so every build first reads the includes
# of vel/, ivra/, demo/ and tools/ against this table and stops at the first file that reaches
# upwards.
#
# Each entry: a folder, then after | the folders its files may include, separated by commas
# (its own is always allowed). A product's folder is not listed: vel_plugin_product names it to
# the check, which gives it VEL_PRODUCT_LAYERS.
set(VEL_LAYERS
  "vel/clap"
  "vel/platform"
  "vel/geom"
  "vel/fonts"
  "vel/core|vel/clap"
  "vel/state|vel/core,vel/clap,vel/platform"
  "vel/nanovg|vel/platform"
  "vel/glyph|vel/geom"
  "vel/gfx|vel/glyph,vel/geom,vel/fonts,vel/platform"
  "vel/shell|vel/state,vel/core,vel/clap,vel/gfx,vel/glyph,vel/geom,vel/platform"
  "vel/hosting|vel/vst3,vel/clap,vel/platform"
  "vel/ui|vel/shell,vel/state,vel/core,vel/clap,vel/gfx,vel/glyph,vel/geom,vel/fonts,vel/platform"
  "vel/vst3|vel/clap"
  "vel/vst3_wrapper|vel/vst3,vel/core,vel/clap,vel/platform"
  "vel/lv2_wrapper|vel/core,vel/clap,vel/platform"
  "tools|ivra,vel/hosting,vel/vst3_wrapper,vel/lv2_wrapper,vel/vst3,vel/ui,vel/shell,vel/state,vel/core,vel/clap,vel/gfx,vel/glyph,vel/geom,vel/fonts,vel/platform"
)

# What every product's folder may include: the framework as a product links it.
set(VEL_PRODUCT_LAYERS "vel/ui,vel/shell,vel/state,vel/core,vel/clap,vel/gfx,vel/glyph,vel/geom,vel/fonts,vel/platform")

if(CMAKE_SCRIPT_MODE_FILE)
  # Run as a build step: cmake -DSOURCE_DIR=... -DPRODUCT_DIRS=a,b -P layer_check.cmake
  string(REPLACE "," ";" product_dirs "${PRODUCT_DIRS}")
  foreach(dir IN LISTS product_dirs)
    list(APPEND VEL_LAYERS "${dir}|${VEL_PRODUCT_LAYERS}")
  endforeach()
  set(problems "")
  foreach(entry IN LISTS VEL_LAYERS)
    string(REPLACE "|" ";" entry "${entry}")
    string(REPLACE "," ";" entry "${entry}")
    list(GET entry 0 folder)
    list(REMOVE_AT entry 0)
    set(allowed ${folder} ${entry})
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
      ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.c)
    foreach(file IN LISTS files)
      file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
        if(NOT header MATCHES "/")
          continue() # a file beside it
        endif()
        set(ok FALSE)
        foreach(layer IN LISTS allowed)
          string(LENGTH "${layer}/" length)
          string(SUBSTRING "${header}" 0 ${length} start)
          if(start STREQUAL "${layer}/")
            set(ok TRUE)
          endif()
        endforeach()
        if(NOT ok)
          string(APPEND problems "\n  ${file} includes ${header}, which ${folder}/ may not reach")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "Includes against the direction of the layers:${problems}")
  endif()
  return()
endif()

# Configure time: one check target that every library of vel and of the products waits for. The
# products' folders are known only once their vel_plugin_product calls have run, so the command
# reads them from the target's property when the build runs.
if(NOT TARGET vel_layer_check)
  add_custom_target(vel_layer_check
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            "-DPRODUCT_DIRS=$<JOIN:$<TARGET_PROPERTY:vel_layer_check,VEL_PRODUCT_DIRS>,$<COMMA>>"
            -P ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Checking the direction of includes"
    VERBATIM)
endif()
function(vel_layer_check target)
  add_dependencies(${target} vel_layer_check)
endfunction()
# vel_layer_check_product(folder): a product's folder (relative to the source root), checked
# against VEL_PRODUCT_LAYERS.
function(vel_layer_check_product folder)
  set_property(TARGET vel_layer_check APPEND PROPERTY VEL_PRODUCT_DIRS ${folder})
endfunction()
