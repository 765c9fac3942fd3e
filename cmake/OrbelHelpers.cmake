# Helpers shared by every library and test folder.

# orbel_add_library(<name> [QT <components>...] [DEPENDS <targets>...])
#
# Builds the static library orbel_<name> from every source under the current
# source folder.
# Sources are collected with CONFIGURE_DEPENDS so that adding a file needs no
# edit of a shared list.
function(orbel_add_library name)
    cmake_parse_arguments(ARG "" "" "QT;DEPENDS" ${ARGN})
    set(target orbel_${name})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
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
        return()
    endif()
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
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
endfunction()

# orbel_add_tests(<folder> LIBS <targets>...)
#
# One test executable per tests/<folder>/tst_*.cpp, each registered in CTest and
# run headless in an isolated settings and home folder (see tests/support).
function(orbel_add_tests folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
    if(NOT test_sources)
        return()
    endif()
    file(GLOB helper_sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/helper_*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/helper_*.h")

    foreach(source IN LISTS test_sources)
        get_filename_component(name "${source}" NAME_WE)
        set(target ${folder}_${name})
        add_executable(${target} "${source}" ${helper_sources})
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        target_link_libraries(${target} PRIVATE orbel_testsupport ${ARG_LIBS})
        add_test(NAME ${folder}/${name} COMMAND ${target})
        set_tests_properties(${folder}/${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORBEL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
            TIMEOUT 300)
    endforeach()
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
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        target_link_libraries(${target} PRIVATE orbel_testsupport ${ARG_LIBS})
    endforeach()
endfunction()
