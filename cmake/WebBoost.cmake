# Boost's headers for the WebAssembly build. The system's include folder cannot be added there
# (it would bring the system's C library headers in front of Emscripten's), so a folder in the
# build holds a link to Boost alone, and a package file there makes the folders'
# find_package(Boost) give Boost::headers on it.
find_path(ZORURAVUV_BOOST_INCLUDE boost/version.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
    NO_DEFAULT_PATH)
if(NOT ZORURAVUV_BOOST_INCLUDE)
    message(FATAL_ERROR "Boost's headers were not found (apt-get install libboost-math-dev)")
endif()
set(boost_view "${PROJECT_BINARY_DIR}/boost-only")
file(MAKE_DIRECTORY "${boost_view}/include")
file(CREATE_LINK "${ZORURAVUV_BOOST_INCLUDE}/boost" "${boost_view}/include/boost" SYMBOLIC)
file(WRITE "${boost_view}/BoostConfig.cmake" [=[
if(NOT TARGET Boost::headers)
    add_library(Boost::headers INTERFACE IMPORTED)
    set_target_properties(Boost::headers PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/include")
endif()
]=])
set(Boost_DIR "${boost_view}" CACHE PATH "Boost's headers alone, for Emscripten" FORCE)
