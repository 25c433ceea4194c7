# Charts: the chart lists, the frame, axes and legend, and the ten chart kinds, drawn through the
# engine's back end. Linked whole into librptedcore.
find_package(Qt6 REQUIRED COMPONENTS Gui)
rpt_module(engine_chart
  SOURCES src/chart_data.cpp src/chart_device.cpp src/chart_layout.cpp src/chart_frame.cpp src/chart_kinds.cpp
    src/chart_entry.cpp src/chart_field.cpp
  PUBLIC_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR}/include
  DEPS rpt_model rpt_platform rpt_base)
# The back end comes with the engine library it is linked into (programs link it themselves).
target_include_directories(rpt_engine_chart PUBLIC $<TARGET_PROPERTY:rpt_engine_core,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:rpt_engine_render,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(rptedcore PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,rpt_engine_chart>")
# The big-object drawer calls the chart drawer, which draws through the back end: each links the
# other for programs (librptedcore links both whole already).
target_link_libraries(rpt_engine_chart INTERFACE "$<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:NAME>,rptedcore>>:rpt_engine_render>")

rpt_test(engine_chart_tests
  SOURCES tests/chart_data_test.cpp tests/chart_draw_test.cpp tests/chart_field_test.cpp $<TARGET_OBJECTS:rpt_lsan_suppressions>
  DEPS rpt_engine_chart rpt_engine_render rpt_engine_core Qt6::Gui)
if(TARGET engine_chart_tests)
  target_include_directories(engine_chart_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_compile_definitions(engine_chart_tests PRIVATE QT_NO_KEYWORDS)
endif()

rpt_fuzz_target(chart_engine SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/chart_fuzz.cpp
  DEPS rpt_engine_chart rpt_engine_render rpt_engine_core Qt6::Gui)
if(TARGET fuzz_chart_engine)
  target_compile_definitions(fuzz_chart_engine PRIVATE QT_NO_KEYWORDS)
  target_sources(fuzz_chart_engine PRIVATE $<TARGET_OBJECTS:rpt_lsan_suppressions>)
endif()

# The chart benchmark of ./run bench.
rpt_bench(rpt_chart_bench bench/chart_bench.cpp)
target_link_libraries(rpt_chart_bench PRIVATE rpt_engine_chart rpt_engine_render rpt_engine_core Qt6::Gui)
target_compile_definitions(rpt_chart_bench PRIVATE QT_NO_KEYWORDS)
