# zv_units_by_folder(TARGET SIZE): compiles TARGET's sources as units of up to SIZE files, each unit
# holding files of one folder only. Files of one folder share most of their headers, so a unit
# parses and instantiates them once, and a file-local name only has to be unique in its folder.
# A source with the property ZV_OWN_UNIT set stays a unit of its own.
#
# The units are written here (units/<target>/ in the target's build folder) rather than left to
# CMake's built-in grouping, so that they keep the sources' order: folders in the target's order,
# files in folder order. Start-up registration then runs in the same order as with one file a
# unit.
function(zv_units_by_folder target size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(unit_dir ${CMAKE_CURRENT_BINARY_DIR}/units/${target})
  set(groups)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
    get_source_file_property(skip ${path} TARGET_DIRECTORY ${target} ZV_OWN_UNIT)
    if(skip)
      continue()
    endif()
    get_filename_component(folder ${path} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR chunk "${count_${key}} / ${size}")
    math(EXPR count_${key} "${count_${key}} + 1")
    file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${name}_${chunk}" group)
    if(NOT DEFINED files_${group})
      list(APPEND groups ${group})
      set(files_${group})
    endif()
    string(APPEND files_${group} "#include \"${path}\"\n")
    set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  set(units)
  foreach(group ${groups})
    # A file's own types are fine as members of its own classes; GCC only sees them as coming
    # from an included file here.
    set(text "// Made by cmake/ZvFolderUnits.cmake: one compile unit of ${target}.\n")
    string(APPEND text "#if defined(__GNUC__) && !defined(__clang__)\n")
    string(APPEND text "#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"\n#endif\n")
    string(APPEND text "${files_${group}}")
    # Written only when it changes, so a new configure does not rebuild every unit.
    file(CONFIGURE OUTPUT ${unit_dir}/${group}.cpp CONTENT "${text}" @ONLY)
    list(APPEND units ${unit_dir}/${group}.cpp)
  endforeach()
  target_sources(${target} PRIVATE ${units})
endfunction()
