# The demo movie built from its Haxe source, for every program that ships it
# as the file `data` beside its executable, so that all of them play the same
# movie with the same header.
#
#   ztk_demo_movie(DESTINATION): a rule that builds DESTINATION.
function(ztk_demo_movie destination)
  find_program(ZTK_HAXE haxe REQUIRED)
  file(GLOB movie_sources CONFIGURE_DEPENDS ${ztk_SOURCE_DIR}/movie/src/*.hx)
  add_custom_command(
    OUTPUT ${destination}
    COMMAND ${ZTK_HAXE} -cp ${ztk_SOURCE_DIR}/movie/src -main Main -swf ${CMAKE_CURRENT_BINARY_DIR}/demo.swf
            -swf-version 10 -swf-header 1024:768:30:FFFFE0
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/demo.swf ${destination}
    DEPENDS ${movie_sources}
    COMMENT "Building the demo movie"
    VERBATIM)
endfunction()
