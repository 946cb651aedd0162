# plotvane_install_module(TARGET PLUGIN MODULE_PATH INCLUDE_DIR)
# Installs a module library into the library folder with its public headers, and its engine
# plug-in, qmldir and type information into the QML folder, where the plug-in finds the
# library again through a RUNPATH relative to itself. Called in the library's own folder,
# after qt_add_qml_module, which would otherwise overwrite the plug-in's RUNPATH.
function(plotvane_install_module target plugin module_path include_dir)
    set_target_properties(${target} PROPERTIES
        VERSION "${PROJECT_VERSION}"
        SOVERSION "${PROJECT_VERSION_MAJOR}"
        # The controls library finds the charts library beside it.
        INSTALL_RPATH "$ORIGIN")

    set(qml_dir "${PLOTVANE_INSTALL_QMLDIR}")
    set(lib_dir "${CMAKE_INSTALL_LIBDIR}")
    if(IS_ABSOLUTE "${qml_dir}")
        set(lib_dir "${CMAKE_INSTALL_FULL_LIBDIR}")
    else()
        # Relative to any prefix: the same fake root on both sides.
        set(qml_dir "/prefix/${qml_dir}")
        set(lib_dir "/prefix/${lib_dir}")
    endif()
    file(RELATIVE_PATH to_lib "${qml_dir}/${module_path}" "${lib_dir}")
    string(REGEX REPLACE "/$" "" to_lib "${to_lib}")
    set_target_properties(${plugin} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_lib}")

    install(TARGETS ${target} EXPORT PlotvaneTargets
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        INCLUDES DESTINATION "${include_dir}" "${CMAKE_INSTALL_INCLUDEDIR}"
    )
    install(TARGETS ${plugin}
        LIBRARY DESTINATION "${PLOTVANE_INSTALL_QMLDIR}/${module_path}"
    )
    get_target_property(qmltypes ${target} QT_QML_MODULE_TYPEINFO)
    install(FILES
        "${QT_QML_OUTPUT_DIRECTORY}/${module_path}/qmldir"
        "${QT_QML_OUTPUT_DIRECTORY}/${module_path}/${qmltypes}"
        DESTINATION "${PLOTVANE_INSTALL_QMLDIR}/${module_path}"
    )
    # Applications that derive from the library's types in QML modules of their own need the
    # full type information: the metatypes file goes where Qt keeps its modules' own, and the
    # imported target hands it to Qt's QML tooling the way Qt's own targets do.
    get_target_property(metatypes ${target} INTERFACE_QT_META_TYPES_BUILD_FILE)
    get_filename_component(metatypes_name "${metatypes}" NAME)
    set(metatypes_dir "${CMAKE_INSTALL_LIBDIR}/metatypes")
    install(FILES "${metatypes}" DESTINATION "${metatypes_dir}")
    target_sources(${target} INTERFACE
        "$<INSTALL_INTERFACE:$<$<BOOL:$<TARGET_PROPERTY:QT_CONSUMES_METATYPES>>:$<INSTALL_PREFIX>/${metatypes_dir}/${metatypes_name}>>")
    # The engine reads a module's QML files from the library's resources (the qmldir's prefer
    # line); the copies beside the qmldir are for tools such as qmllint and qmlls.
    install(DIRECTORY "${QT_QML_OUTPUT_DIRECTORY}/${module_path}/"
        DESTINATION "${PLOTVANE_INSTALL_QMLDIR}/${module_path}"
        FILES_MATCHING PATTERN "*.qml" PATTERN "*.png"
        # The controls module nested in the charts module's folder installs itself.
        REGEX "/${module_path}/controls(/|$)" EXCLUDE
    )

    # The public headers of the library, flat, as they include each other by file name; the
    # private ones (*_p.h: scene-graph classes, builder internals) stay in the source tree.
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.h$")
    list(FILTER sources EXCLUDE REGEX "^\\$<")
    list(FILTER sources EXCLUDE REGEX "_p\\.h$")
    install(FILES ${sources} DESTINATION "${include_dir}")
endfunction()
