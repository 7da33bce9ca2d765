# The harnesses of fuzz/, shared by the two builds that make programs of
# them: the clang libFuzzer build (fuzz/CMakeLists.txt) and the replay
# executables of the test suite (tests/fuzz/CMakeLists.txt).
#
# quorix_for_each_harness(<function>) calls
#   <function>(<name> DEPS <libs...> [VIRTUAL_CLOCK])
# for each fuzz/<name>.cpp. VIRTUAL_CLOCK: the harness reads the tick count
# of fuzz/FuzzLink.h, a clock that moves only when the link code waits; it
# links with -Wl,--wrap=_Z12GetTickCountv.

function(quorix_for_each_harness fn)
    cmake_language(CALL ${fn} archive DEPS quorix_reports_document quorix_alarms quorix_project quorix_datasrc quorix_drivers_korvane quorix_model quorix_settings)
    cmake_language(CALL ${fn} profile DEPS quorix_platform_win quorix_core)
    cmake_language(CALL ${fn} cfgfile DEPS quorix_core)
    cmake_language(CALL ${fn} parser DEPS quorix_core)
    cmake_language(CALL ${fn} cryptofile DEPS quorix_core)
    cmake_language(CALL ${fn} devlib_xml DEPS quorix_model)
    cmake_language(CALL ${fn} devlib_catalogue DEPS quorix_model)
    cmake_language(CALL ${fn} parmdb DEPS quorix_model)
    cmake_language(CALL ${fn} import DEPS quorix_core)
    cmake_language(CALL ${fn} pelk DEPS quorix_comm)
    cmake_language(CALL ${fn} sonde DEPS quorix_comm VIRTUAL_CLOCK)
    cmake_language(CALL ${fn} devices DEPS quorix_comm VIRTUAL_CLOCK)
    cmake_language(CALL ${fn} satmail DEPS quorix_comm)
    cmake_language(CALL ${fn} cfgloaders DEPS quorix_settings)
    cmake_language(CALL ${fn} palette DEPS quorix_settings)
    cmake_language(CALL ${fn} modemdb DEPS quorix_comm)
    cmake_language(CALL ${fn} sigma DEPS quorix_core)
    cmake_language(CALL ${fn} registry DEPS quorix_platform_win quorix_core)
    cmake_language(CALL ${fn} comports DEPS quorix_platform_win quorix_core)
    cmake_language(CALL ${fn} profile_values DEPS quorix_settings)
    cmake_language(CALL ${fn} xfer DEPS quorix_comm)
    cmake_language(CALL ${fn} logger DEPS quorix_comm VIRTUAL_CLOCK)
    cmake_language(CALL ${fn} tcplink DEPS quorix_comm)
    cmake_language(CALL ${fn} project DEPS quorix_project)
    cmake_language(CALL ${fn} alarmexpr DEPS quorix_project)
    cmake_language(CALL ${fn} mht DEPS quorix_core)
    cmake_language(CALL ${fn} ks1profile DEPS quorix_model)
    cmake_language(CALL ${fn} pc6file DEPS quorix_drivers_instruments)
    cmake_language(CALL ${fn} qdb DEPS quorix_datasrc)
    cmake_language(CALL ${fn} odbcvalue DEPS quorix_datasrc)
    cmake_language(CALL ${fn} modbusascii DEPS quorix_protocols)
    cmake_language(CALL ${fn} webreply DEPS quorix_services)
    cmake_language(CALL ${fn} report DEPS quorix_reports_document quorix_alarms quorix_project quorix_datasrc quorix_drivers_korvane quorix_model quorix_settings VIRTUAL_CLOCK)
    cmake_language(CALL ${fn} pages DEPS quorix_graphics_basemap quorix_graphics_customview quorix_graphics_drawing quorix_settings)
    cmake_language(CALL ${fn} pictures DEPS quorix_graphics_drawing)
    cmake_language(CALL ${fn} inetlines DEPS quorix_comm)
    cmake_language(CALL ${fn} xmlwriters DEPS quorix_reports_output)
endfunction()
