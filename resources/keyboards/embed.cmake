# Writes the layout sources and families.txt into one C++ file as raw strings.
# Arguments: OUTPUT, FAMILIES, LAYOUTS (a ;-separated list).
set(text "#include \"resources/keyboards/EmbeddedSources.h\"\n\nnamespace kalvero::layouts {\n\n")
string(APPEND text "const std::vector<EmbeddedSource>& embeddedLayouts() {\n    static const std::vector<EmbeddedSource> all = {\n")
foreach(file IN LISTS LAYOUTS)
  file(READ ${file} content)
  get_filename_component(name ${file} NAME)
  string(APPEND text "        {\"${name}\", R\"KVSRC(${content})KVSRC\"},\n")
endforeach()
string(APPEND text "    };\n    return all;\n}\n\n")
file(READ ${FAMILIES} families)
string(APPEND text "std::string_view embeddedFamilies() {\n    return R\"KVSRC(${families})KVSRC\";\n}\n\n}  // namespace kalvero::layouts\n")
file(WRITE ${OUTPUT}.tmp "${text}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.tmp ${OUTPUT})
