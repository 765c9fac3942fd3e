# Helpers shared by every library and test folder.

# Whether a source or header needs moc: a class with Q_OBJECT or Q_GADGET, or a
# namespace with Q_NAMESPACE. Read at configure time so that the many files
# without them are never scanned by automoc.
function(_orbel_needs_moc file out)
    file(STRINGS "${file}" hits REGEX "Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
    if(hits)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# automoc's moc: Qt's, run without the compiler's own include folders
# (cmake/moc.sh.in says why).
set(orbel_moc_cases "")
foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    if(orbel_moc_cases)
        string(APPEND orbel_moc_cases " | ")
    endif()
    string(APPEND orbel_moc_cases "-I${dir} | -isystem${dir}")
endforeach()
get_target_property(orbel_qt_moc Qt6::moc LOCATION)
set(ORBEL_MOC "${CMAKE_BINARY_DIR}/orbel-moc.sh")
if(orbel_moc_cases)
    set(cases "${orbel_moc_cases}")
    set(moc "${orbel_qt_moc}")
    configure_file("${CMAKE_CURRENT_LIST_DIR}/moc.sh.in" "${ORBEL_MOC}" @ONLY)
    unset(cases)
    unset(moc)
else()
    set(ORBEL_MOC "${orbel_qt_moc}")
endif()

# Runs automoc on <target> only when one of its files needs moc, and only over
# those files. A source that includes its own moc output ("x.moc" or
# "moc_x.cpp") is one of them, so it is never skipped.
function(_orbel_automoc_where_needed target)
    set(any FALSE)
    foreach(file IN LISTS ARGN)
        _orbel_needs_moc("${file}" needs)
        if(NOT needs)
            file(STRINGS "${file}" own_moc REGEX "#[ \t]*include[ \t]*[\"<](moc_[^\">]*\\.cpp|[^\">]*\\.moc)[\">]"
                LIMIT_COUNT 1)
            if(own_moc)
                set(needs TRUE)
            endif()
        endif()
        if(needs)
            set(any TRUE)
        else()
            set_source_files_properties("${file}" TARGET_DIRECTORY ${target}
                PROPERTIES SKIP_AUTOMOC ON)
        endif()
    endforeach()
    if(any)
        # The generated moc code needs only the target's own headers, not its
        # dependencies built first: compiling may start at once.
        set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF
            AUTOMOC_EXECUTABLE "${ORBEL_MOC}")
    endif()
endfunction()

# The folders where the <...> includes of Qt's headers are found, for
# tools/pch-parts.py.
function(_orbel_qt_include_dirs out)
    get_property(dirs GLOBAL PROPERTY ORBEL_QT_INCLUDE_DIRS)
    if(NOT dirs)
        foreach(component IN ITEMS Core Gui Widgets Svg SvgWidgets Xml Core5Compat Network NetworkAuth
                                   PrintSupport TextToSpeech Test)
            get_target_property(found Qt6::${component} INTERFACE_INCLUDE_DIRECTORIES)
            if(found)
                list(APPEND dirs ${found})
            endif()
        endforeach()
        list(REMOVE_DUPLICATES dirs)
        set_property(GLOBAL PROPERTY ORBEL_QT_INCLUDE_DIRS "${dirs}")
    endif()
    set(${out} "${dirs}" PARENT_SCOPE)
endfunction()

# _orbel_header_tool(<out> <script> <arguments>...)
#
# Runs tools/<script> (common-headers.py or pch-parts.py) over the project's
# and Qt's headers; <out> receives its lines.
function(_orbel_header_tool out script)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    _orbel_qt_include_dirs(qt_dirs)
    set(system "")
    foreach(dir IN LISTS qt_dirs)
        list(APPEND system --system "${dir}")
    endforeach()
    execute_process(
        COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/tools/${script}"
            --root "${PROJECT_SOURCE_DIR}" ${system} ${ARGN}
        OUTPUT_VARIABLE lines
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "tools/${script} failed in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    string(REPLACE "\n" ";" lines "${lines}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# _orbel_common_headers(<out> <share> <sources>...)
#
# The headers that at least <share> of the sources all reach through their
# includes, as target_precompile_headers() takes them: Qt's (<QString>) and
# the project's ("model/node/node.h"), except those of the calling folder
# (tools/common-headers.py).
function(_orbel_common_headers out share)
    _orbel_header_tool(headers common-headers.py
        --share ${share} --joint --exclude "${CMAKE_CURRENT_SOURCE_DIR}" ${ARGN})
    set(quoted "")
    foreach(header IN LISTS headers)
        if(header MATCHES "^<")
            list(APPEND quoted "${header}")
        elseif(header)
            list(APPEND quoted "\"${header}\"")
        endif()
    endforeach()
    set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

# _orbel_pch_parts(<target> [CLUSTERS] PCH <headers>... FILES <files>...
#                  [UNIT_SIZE <n> GROUPED <sources>...])
#
# <target>'s precompiled header, of PCH (as given to target_precompile_headers),
# would hide a missing include from every file that does not include all of
# those headers itself. tools/pch-parts.py gives each of its FILES (sources,
# and the headers that its header check compiles alone) the part of the
# header that it includes itself; each part that several files share is
# precompiled once by a target of its own, <target>_pch<N>, with <target>'s
# settings. The choice for a file is kept on <target> for
# _orbel_use_pch_part(). With CLUSTERS, groups of files that share more
# headers than those, outside the calling folder, get parts of their own
# (ORBEL_PCH_CLUSTERS at most); every line of a part is still one that each
# of its files includes itself. The GROUPED sources compile in units of up
# to UNIT_SIZE, which parse a part's headers once for the whole unit: a part
# is weighed by the compiles it serves, not by its files. tools/check-pch.py
# still proves every choice with the real preprocessor.
function(_orbel_pch_parts target)
    cmake_parse_arguments(ARG "CLUSTERS" "UNIT_SIZE" "PCH;FILES;GROUPED" ${ARGN})
    set(args "")
    foreach(header IN LISTS ARG_PCH)
        list(APPEND args --line "#include ${header}")
    endforeach()
    if(ARG_UNIT_SIZE)
        list(APPEND args --unit-size ${ARG_UNIT_SIZE})
        foreach(source IN LISTS ARG_GROUPED)
            list(APPEND args --grouped "${source}")
        endforeach()
    endif()
    if(ARG_CLUSTERS AND ORBEL_PCH_CLUSTERS)
        list(APPEND args --clusters ${ORBEL_PCH_CLUSTERS} --exclude "${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    _orbel_header_tool(output pch-parts.py ${args} -- ${ARG_FILES})
    get_target_property(type ${target} TYPE)
    foreach(line IN LISTS output)
        if(line MATCHES "^part ([0-9]+) (.*)$")
            set(index ${CMAKE_MATCH_1})
            set(part ${target}_pch${index})
            string(REPLACE "|" ";" lines "${CMAKE_MATCH_2}")
            list(TRANSFORM lines REPLACE "^#include " "")
            set(empty "${CMAKE_CURRENT_BINARY_DIR}/${target}_pch.cpp")
            file(CONFIGURE OUTPUT "${empty}" CONTENT "// Only its precompiled header is built.\n")
            add_library(${part} OBJECT EXCLUDE_FROM_ALL "${empty}")
            # Exactly <target>'s settings, or clang refuses the header.
            target_link_libraries(${part} PRIVATE $<TARGET_PROPERTY:${target},LINK_LIBRARIES>)
            target_include_directories(${part} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
            target_compile_definitions(${part} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
            target_compile_options(${part} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>)
            if(type STREQUAL "SHARED_LIBRARY")
                set_target_properties(${part} PROPERTIES POSITION_INDEPENDENT_CODE ON)
                target_compile_definitions(${part} PRIVATE ${target}_EXPORTS)
            endif()
            target_precompile_headers(${part} PRIVATE ${lines})
            set(dir "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${part}.dir")
            set_target_properties(${target} PROPERTIES
                ORBEL_PCH_${index}_HXX "${dir}/cmake_pch.hxx"
                ORBEL_PCH_${index}_PCH "${dir}/cmake_pch.hxx.pch")
        elseif(line MATCHES "^file ([a-z0-9]+) (.*)$")
            set(choice "${CMAKE_MATCH_1}")
            string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_2}" id)
            set_target_properties(${target} PROPERTIES ORBEL_PCH_CHOICE_${id} "${choice}")
        endif()
    endforeach()
endfunction()

# _orbel_use_pch_part(<owner> <file> <source> [TARGET <target>])
#
# Compiles <source> (of <target>, by default <owner>) with the part of
# <owner>'s precompiled header that _orbel_pch_parts() chose for <file>: the
# whole header (nothing to change), a part, or none.
function(_orbel_use_pch_part owner file source)
    cmake_parse_arguments(ARG "" "TARGET" "" ${ARGN})
    if(NOT ARG_TARGET)
        set(ARG_TARGET ${owner})
    endif()
    string(MAKE_C_IDENTIFIER "${file}" id)
    get_target_property(choice ${owner} ORBEL_PCH_CHOICE_${id})
    # (A part's number may be 0, which if() takes for false.)
    if(choice MATCHES "NOTFOUND$" OR choice STREQUAL "all")
        return()
    endif()
    set_property(SOURCE "${source}" TARGET_DIRECTORY ${ARG_TARGET} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
    if(choice STREQUAL "none")
        return()
    endif()
    get_target_property(hxx ${owner} ORBEL_PCH_${choice}_HXX)
    get_target_property(pch ${owner} ORBEL_PCH_${choice}_PCH)
    # The same flags as CMake's own, which tools/check-pch.py reads; as
    # flags, not options, which CMake would deduplicate.
    set_property(SOURCE "${source}" TARGET_DIRECTORY ${ARG_TARGET} APPEND_STRING PROPERTY COMPILE_FLAGS
        " -Winvalid-pch -Xclang -include-pch -Xclang ${pch} -Xclang -include -Xclang ${hxx}")
    set_property(SOURCE "${source}" TARGET_DIRECTORY ${ARG_TARGET} APPEND PROPERTY OBJECT_DEPENDS "${pch}")
endfunction()

# orbel_add_header_check(<target> <headers>...)
#
# Every header compiles on its own includes: one generated source per header,
# built with <target>'s include paths and definitions by orbel_check_headers
# (tools/check-headers.sh), not by the default build. Including a header first
# in its own source proves less: a template used there on a type the header
# only declares is instantiated at the end of that source, after its other
# includes. Libraries and test folders made with the functions below are
# checked without being named here.
function(orbel_add_header_check target)
    set(check ${target}_headers)
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/${check}")
    set(sources "")
    set(checked "")
    foreach(header IN LISTS ARGN)
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${header}")
        string(MAKE_C_IDENTIFIER "${relative}" name)
        # Written only when the text changes, so reconfiguring rebuilds nothing.
        file(CONFIGURE OUTPUT "${dir}/${name}.cpp" CONTENT "#include \"${relative}\"\n")
        list(APPEND sources "${dir}/${name}.cpp")
        list(APPEND checked "${header}")
    endforeach()
    if(NOT TARGET orbel_check_headers)
        add_custom_target(orbel_check_headers)
    endif()
    if(NOT sources)
        return()
    endif()
    add_library(${check} OBJECT EXCLUDE_FROM_ALL ${sources})
    # Only parsed and checked (-fsyntax-only): an include alone makes no code.
    set_target_properties(${check} PROPERTIES
        CXX_COMPILER_LAUNCHER "${PROJECT_SOURCE_DIR}/tools/syntax-only.sh")
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_link_libraries(${check} PRIVATE ${target})
    else()
        # The target's own settings, public and private, and what it links.
        target_link_libraries(${check} PRIVATE
            $<TARGET_PROPERTY:${target},LINK_LIBRARIES>)
        target_include_directories(${check} PRIVATE
            $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
        target_compile_definitions(${check} PRIVATE
            $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
        target_compile_options(${check} PRIVATE
            $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>)
    endif()
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        # The target's precompiled header, when it has one: tools/check-pch.py
        # compiles without it every header that does not include all of it.
        get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
        get_target_property(own ${target} PRECOMPILE_HEADERS)
        if(reused)
            target_precompile_headers(${check} REUSE_FROM ${reused})
        elseif(own)
            target_precompile_headers(${check} REUSE_FROM ${target})
            set(reused ${target})
        endif()
        if(reused)
            # A header that does not include all of it compiles with the part
            # of it that it includes (see _orbel_pch_parts()).
            foreach(header source IN ZIP_LISTS checked sources)
                _orbel_use_pch_part(${reused} "${header}" "${source}" TARGET ${check})
            endforeach()
        endif()
    endif()
    add_dependencies(orbel_check_headers ${check})
endfunction()

# orbel_add_library(<name> [QT <components>...] [DEPENDS <targets>...] [PCH <headers>...]
#                   [EXCLUDE <files>...])
#
# Builds the static library orbel_<name> from every source under the current
# source folder, except the EXCLUDE files (relative to the folder). PCH names
# the Qt headers that nearly all of its sources include; with ORBEL_PCH they
# are precompiled once for the library, with the Qt and lower-library headers
# that most of its sources all reach (those alone when PCH is not given), and a source or header that does not
# include all of them compiles with the part it includes.
# Sources are collected with CONFIGURE_DEPENDS so that adding a file needs no
# edit of a shared list.
#
# The sources are compiled in units of up to ORBEL_LIBRARY_UNIT_SIZE, by the
# rules of the test units (see orbel_add_tests()): only sources that cannot
# change each other's meaning and use the same part of the precompiled header
# share one, in the order of their paths, so that a unit mostly holds
# neighbours of one subfolder; tools/check-test-names.py --library decides
# on every build. Each source is still checked alone by tools/check-pch.py.
function(orbel_add_library name)
    cmake_parse_arguments(ARG "" "" "QT;DEPENDS;PCH;EXCLUDE" ${ARGN})
    set(target orbel_${name})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
        list(REMOVE_ITEM headers "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
    endforeach()
    if(NOT sources)
        # A library whose first sources are not written yet.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
        foreach(component IN LISTS ARG_QT)
            target_link_libraries(${target} INTERFACE Qt6::${component})
        endforeach()
        if(ARG_DEPENDS)
            target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
        endif()
        orbel_add_header_check(${target} ${headers})
        return()
    endif()
    # The sources are compiled in units of several, as the tests are
    # (tools/check-test-names.py --library): one generated file per source,
    # named by its path below the folder, holding its unit or nothing.
    set(unit_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_units")
    set(unit_files "")
    set(names "")
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH relative "${CMAKE_CURRENT_SOURCE_DIR}" "${source}")
        string(REGEX REPLACE "\\.cpp$" "" name "${relative}")
        list(APPEND names "${name}")
        list(APPEND unit_files "${unit_dir}/${name}.cpp")
    endforeach()
    add_library(${target} ${ORBEL_LIBRARY_TYPE} ${unit_files} ${sources} ${headers})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    # The sources themselves are only included by their units; automoc still
    # reads them for their own moc files.
    set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    set_source_files_properties(${unit_files} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
    # A unit left empty compiles without the precompiled header.
    set(launcher "${PROJECT_SOURCE_DIR}/tools/unit-launcher.sh" ${CMAKE_CXX_COMPILER_LAUNCHER})
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
    _orbel_automoc_where_needed(${target} ${sources} ${headers})
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(parts_text "")
    if(ORBEL_PCH)
        # Beside the headers named, the Qt headers and the lower libraries'
        # headers that most of its sources reach (not its own: the
        # precompiled header is a system header, which hides warnings, and
        # its header check would then find them already included). A
        # library that names none still gets those.
        _orbel_common_headers(common 0.7 ${sources})
    endif()
    if(ORBEL_PCH AND (ARG_PCH OR common))
        # <QtGlobal> first: every Qt header includes it, so a file that fits
        # no larger part still shares a small one of it (tools/pch-parts.py).
        set(pch_headers <QtGlobal> ${ARG_PCH} ${common})
        list(REMOVE_DUPLICATES pch_headers)
        target_precompile_headers(${target} PRIVATE ${pch_headers})
        _orbel_pch_parts(${target} CLUSTERS PCH ${pch_headers} FILES ${sources} ${headers}
            UNIT_SIZE ${ORBEL_LIBRARY_UNIT_SIZE} GROUPED ${sources})
        # A unit is compiled with its sources' part: only sources of one
        # part share a unit.
        foreach(source name IN ZIP_LISTS sources names)
            string(MAKE_C_IDENTIFIER "${source}" id)
            get_target_property(choice ${target} ORBEL_PCH_CHOICE_${id})
            string(APPEND parts_text "${name} ${choice}\n")
            _orbel_use_pch_part(${target} "${source}" "${unit_dir}/${name}.cpp")
        endforeach()
    endif()
    # Written only when the text changes, so reconfiguring rebuilds nothing.
    file(CONFIGURE OUTPUT "${unit_dir}_parts.txt" CONTENT "${parts_text}")
    _orbel_add_unit_step(${target} units "Grouping the sources of ${target} into units"
        UNIT_DIR "${unit_dir}" UNITS ${unit_files} GROUPED ${sources} NAMES ${names} INPUTS ${sources}
        ARGS --library "${CMAKE_CURRENT_SOURCE_DIR}" --size ${ORBEL_LIBRARY_UNIT_SIZE})
    # With Ninja, automoc does not notice a header that joins the glob later
    # (its depfile only lists the headers it saw before): when the set of
    # headers changes, drop its stamp so that it runs again.
    string(JOIN "\n" header_text ${headers})
    set(header_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_headers.txt")
    set(previous_text "")
    if(EXISTS "${header_list}")
        file(READ "${header_list}" previous_text)
    endif()
    if(NOT previous_text STREQUAL header_text)
        file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
        file(WRITE "${header_list}" "${header_text}")
    endif()
    foreach(component IN LISTS ARG_QT)
        target_link_libraries(${target} PUBLIC Qt6::${component})
    endforeach()
    if(ARG_DEPENDS)
        target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    endif()
    orbel_add_header_check(${target} ${headers})
endfunction()

# The environment of every test run: headless, test data, and when the build
# is sanitized, the sanitizers' settings (stop at the first finding, with a
# stack; leaks inside system libraries suppressed by tools/lsan.supp).
function(_orbel_test_environment out)
    set(environment
        "QT_QPA_PLATFORM=offscreen"
        "ORBEL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
    if(ORBEL_SANITIZE)
        list(APPEND environment
            "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1:abort_on_error=0"
            "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
            "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0")
    endif()
    set(${out} "${environment}" PARENT_SCOPE)
endfunction()

# Run at the end of a library's or test folder's CMakeLists.txt (see
# orbel_add_library() and orbel_add_tests()): moves each grouped source's own
# compile settings onto its unit and lists it as one that compiles alone.
function(_orbel_units_with_own_settings target)
    get_target_property(sources ${target} ORBEL_UNIT_SOURCES)
    get_target_property(names ${target} ORBEL_UNIT_NAMES)
    get_target_property(unit_dir ${target} ORBEL_UNIT_DIR)
    set(alone "")
    foreach(source name IN ZIP_LISTS sources names)
        set(own FALSE)
        foreach(property IN ITEMS COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
            get_source_file_property(value "${source}" ${property})
            if(value)
                # Appended: the unit may already carry its precompiled header's part.
                if(property STREQUAL "COMPILE_FLAGS")
                    set_property(SOURCE "${unit_dir}/${name}.cpp" APPEND_STRING PROPERTY ${property} " ${value}")
                else()
                    set_property(SOURCE "${unit_dir}/${name}.cpp" APPEND PROPERTY ${property} "${value}")
                endif()
                set(own TRUE)
            endif()
        endforeach()
        if(own)
            list(APPEND alone ${name})
        endif()
    endforeach()
    string(JOIN "\n" text ${alone})
    # Written only when the text changes, so reconfiguring rebuilds nothing.
    file(CONFIGURE OUTPUT "${unit_dir}_alone.txt" CONTENT "${text}\n")
endfunction()

# _orbel_add_unit_step(<target> <step> <comment> UNIT_DIR <dir> UNITS <files>...
#                      GROUPED <sources>... NAMES <names>... INPUTS <files>... [ARGS <arguments>...])
#
# The build step <target>_<step> that writes <target>'s UNITS (in UNIT_DIR)
# from its INPUTS with tools/check-test-names.py (and its ARGS) whenever one
# of them changes, before <target> compiles. A GROUPED source (by its name
# among NAMES) given compile settings of its own after this call compiles
# alone, with those settings on its unit (_orbel_units_with_own_settings()).
function(_orbel_add_unit_step target step comment)
    cmake_parse_arguments(ARG "" "UNIT_DIR" "UNITS;GROUPED;NAMES;INPUTS;ARGS" ${ARGN})
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_${step}.txt")
    add_custom_command(OUTPUT "${stamp}"
        BYPRODUCTS ${ARG_UNITS}
        COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/tools/check-test-names.py"
            --stamp "${stamp}" --units "${ARG_UNIT_DIR}" --alone "${ARG_UNIT_DIR}_alone.txt"
            --parts "${ARG_UNIT_DIR}_parts.txt" ${ARG_ARGS} ${ARG_INPUTS}
        DEPENDS "${PROJECT_SOURCE_DIR}/tools/check-test-names.py" "${ARG_UNIT_DIR}_alone.txt"
            "${ARG_UNIT_DIR}_parts.txt" ${ARG_INPUTS}
        COMMENT "${comment}"
        VERBATIM)
    add_custom_target(${target}_${step} DEPENDS "${stamp}")
    add_dependencies(${target} ${target}_${step})
    set_target_properties(${target} PROPERTIES
        ORBEL_UNIT_SOURCES "${ARG_GROUPED}" ORBEL_UNIT_NAMES "${ARG_NAMES}" ORBEL_UNIT_DIR "${ARG_UNIT_DIR}")
    # (A deferred call expands its arguments when it runs: name the target now.)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _orbel_units_with_own_settings [[${target}]])")
endfunction()

# orbel_add_tests(<folder> LIBS <targets>...)
#
# Every tests/<folder>/tst_*.cpp and helper_*.{h,cpp} goes into one executable,
# <folder>_tests, and each test is registered in CTest on its own as
# <folder>/<tst_name>: CTest runs "<folder>_tests <tst_name>" in a process of
# its own, headless, in an isolated settings and home folder (see
# tests/support). One executable per folder instead of one per test saves a
# moc step, a moc compile and a link per test.
#
# Each test source keeps its own main(): it is compiled as
# orbel_test_main_<tst_name>, and a generated driver calls the one that the
# first argument names. The test sources are compiled in units of up to eight
# that share the work of the headers they all include; only sources that
# cannot change each other's meaning share one, and the rest compile alone
# (tools/check-test-names.py --units decides on every build, so a new source
# that would clash needs no edit here). The driver also puts the name into ORBEL_TEST_NAME, so
# that a test that starts its own executable again (QProcess with
# QCoreApplication::applicationFilePath() and arguments of its own) runs the
# same test. tools/check-test-names.py fails the build when two sources of the
# folder define the same name with external linkage, which the linker would
# otherwise resolve silently to one of them.
#
# With ORBEL_PCH, the folder's sources share one precompiled header of the
# headers every test includes (<QTest> brings most of Qt Widgets) and of the
# Qt and library headers that most of them all reach (tools/common-headers.py,
# chosen when the folder is configured); a source that does not include all
# of it compiles with the part it includes (see _orbel_pch_parts()).
function(orbel_add_tests folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
    if(NOT test_sources)
        return()
    endif()
    file(GLOB helper_files CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/helper_*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/helper_*.h")
    set(helper_headers ${helper_files})
    list(FILTER helper_headers INCLUDE REGEX "\\.h$")
    _orbel_test_environment(environment)
    set(target ${folder}_tests)

    # The driver: one entry per test, by name.
    set(declarations "")
    set(entries "")
    set(names "")
    # The test sources are compiled in units of several
    # (tools/check-test-names.py --units): one generated file per test
    # source, holding its unit or nothing; the names step rewrites them when
    # a source changes, so the grouping follows every edit.
    set(unit_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_units")
    set(unit_files "")
    foreach(source IN LISTS test_sources)
        get_filename_component(name "${source}" NAME_WE)
        string(MAKE_C_IDENTIFIER "${name}" id)
        string(APPEND declarations "int orbel_test_main_${id}(int argc, char* argv[]);\n")
        string(APPEND entries "    {\"${name}\", orbel_test_main_${id}},\n")
        list(APPEND names ${name})
        list(APPEND unit_files "${unit_dir}/${name}.cpp")
    endforeach()
    set(driver "${CMAKE_CURRENT_BINARY_DIR}/${target}_driver.cpp")
    # Written only when the text changes, so reconfiguring rebuilds nothing.
    file(CONFIGURE OUTPUT "${driver}" CONTENT [=[
// Generated by orbel_add_tests(): runs one of the @folder@ tests, named by the
// first argument, with the remaining arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

@declarations@
namespace {

struct Test
{
    const char* name;
    int (*run)(int argc, char* argv[]);
};

const Test tests[] = {
@entries@};

const Test* find(const char* name)
{
    for (const Test& test : tests) {
        if (std::strcmp(test.name, name) == 0)
            return &test;
    }
    return nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1) {
        if (const Test* test = find(argv[1])) {
            // A process that the test starts from this executable runs the
            // same test (see below).
            setenv("ORBEL_TEST_NAME", test->name, 1);
            // argv without the test's name, still ending in a null pointer.
            std::vector<char*> arguments(argv, argv + argc + 1);
            arguments.erase(arguments.begin() + 1);
            return test->run(argc - 1, arguments.data());
        }
    }
    if (const char* name = std::getenv("ORBEL_TEST_NAME")) {
        if (const Test* test = find(name))
            return test->run(argc, argv);
    }
    std::fprintf(stderr, "usage: %s TEST [arguments of the test]\ntests:\n", argv[0]);
    for (const Test& test : tests)
        std::fprintf(stderr, "  %s\n", test.name);
    return 2;
}
]=] @ONLY)

    add_executable(${target} ${unit_files} ${test_sources} ${helper_files} "${driver}")
    # The test sources themselves are only included by their units; automoc
    # still reads them for their own moc files.
    set_source_files_properties(${test_sources} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    set_source_files_properties(${unit_files} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
    # A unit left empty compiles without the precompiled header.
    set(launcher "${PROJECT_SOURCE_DIR}/tools/unit-launcher.sh" ${CMAKE_CXX_COMPILER_LAUNCHER})
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
    _orbel_automoc_where_needed(${target} ${test_sources} ${helper_files})
    target_link_libraries(${target} PRIVATE orbel_testsupport ${ARG_LIBS})
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(parts_text "")
    if(ORBEL_PCH)
        # Beside the Qt headers that every test includes, the Qt and library
        # headers that three in four of the folder's sources all reach: most
        # of a test's parsing is of those. Not the folder's own helper headers: the
        # precompiled header is a system header, which hides warnings, and
        # those are checked nowhere else (a library's headers are checked
        # with their library).
        set(helper_sources ${helper_files})
        list(FILTER helper_sources INCLUDE REGEX "\\.cpp$")
        _orbel_common_headers(common_headers 0.75 ${test_sources} ${helper_sources})
        # (<QtGlobal> first, as for a library.)
        set(pch_headers <QtGlobal> <QObject> <QString> <QTest> ${common_headers})
        list(REMOVE_DUPLICATES pch_headers)
        target_precompile_headers(${target} PRIVATE ${pch_headers})
        # A source that does not include all of it compiles with the part it
        # includes, and shares a unit only with sources of the same part.
        _orbel_pch_parts(${target} PCH ${pch_headers} FILES ${test_sources} ${helper_files}
            UNIT_SIZE 8 GROUPED ${test_sources})
        foreach(source IN LISTS test_sources)
            get_filename_component(name "${source}" NAME_WE)
            string(MAKE_C_IDENTIFIER "${source}" id)
            get_target_property(choice ${target} ORBEL_PCH_CHOICE_${id})
            string(APPEND parts_text "${name} ${choice}\n")
            _orbel_use_pch_part(${target} "${source}" "${unit_dir}/${name}.cpp")
        endforeach()
        foreach(source IN LISTS helper_sources)
            _orbel_use_pch_part(${target} "${source}" "${source}")
        endforeach()
        # The driver includes no Qt header, and automoc's compilation unit is
        # usually empty (a test includes its own .moc): loading the header
        # would cost more than either unit.
        set_source_files_properties("${driver}"
            "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()

    # Which part of the precompiled header each test source compiles with.
    # Written only when the text changes, so reconfiguring rebuilds nothing.
    file(CONFIGURE OUTPUT "${unit_dir}_parts.txt" CONTENT "${parts_text}")

    # No two sources of the executable may define one name; the test
    # sources are grouped into their units.
    _orbel_add_unit_step(${target} names
        "Checking that the ${folder} tests define no name twice, and grouping them into units"
        UNIT_DIR "${unit_dir}" UNITS ${unit_files} GROUPED ${test_sources} NAMES ${names}
        INPUTS ${test_sources} ${helper_files})

    foreach(name IN LISTS names)
        add_test(NAME ${folder}/${name} COMMAND ${target} ${name})
        set_tests_properties(${folder}/${name} PROPERTIES
            ENVIRONMENT "${environment}"
            TIMEOUT 300)
    endforeach()

    if(helper_headers)
        orbel_add_header_check(${target} ${helper_headers})
    endif()
endfunction()

# orbel_add_benchmarks(<folder> LIBS <targets>...)
#
# One QBENCHMARK executable per bench/<folder>/bench_*.cpp. They are built only
# with -DORBEL_BUILD_BENCH=ON and are not part of the test run.
function(orbel_add_benchmarks folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB bench_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/bench_*.cpp")
    foreach(source IN LISTS bench_sources)
        get_filename_component(name "${source}" NAME_WE)
        set(target ${folder}_${name})
        add_executable(${target} "${source}")
        _orbel_automoc_where_needed(${target} "${source}")
        target_link_libraries(${target} PRIVATE orbel_testsupport ${ARG_LIBS})
    endforeach()
endfunction()
