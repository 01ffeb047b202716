# The scores server's migrations, src/scores/migrations/NNN_name.sql, built into the server as a
# table of texts: tamborel_scores_migrations(<folder> <generated .cpp>).
function(tamborel_scores_migrations folder out)
    file(GLOB files CONFIGURE_DEPENDS ${folder}/*.sql)
    list(SORT files)
    set(table "")
    foreach(file ${files})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
        get_filename_component(name ${file} NAME_WE)
        if(NOT name MATCHES "^([0-9]+)_")
            message(FATAL_ERROR "${file}: a migration is named NNN_what.sql")
        endif()
        math(EXPR version "${CMAKE_MATCH_1}")
        file(READ ${file} sql)
        string(APPEND table "    {${version}, \"${name}\", R\"migration(${sql})migration\"},\n")
    endforeach()
    file(WRITE ${out}.new "// Made by cmake/scores_migrations.cmake from src/scores/migrations.\n"
        "#include \"scores/migrations.hpp\"\n\nnamespace scores {\n\nnamespace {\n\n"
        "constexpr Migration Table[] = {\n${table}};\n\n} // namespace\n\n"
        "std::span<const Migration> migrations() {\n    return Table;\n}\n\n} // namespace scores\n")
    file(COPY_FILE ${out}.new ${out} ONLY_IF_DIFFERENT)
endfunction()
