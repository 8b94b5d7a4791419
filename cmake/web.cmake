# The web page: the program compiled to WebAssembly (bandscope-core.js and .wasm), the
# files it starts with (bandscope-core.data: the help file, the samples and the console
# font, decompressed here because the page has no zlib), and the static page around it,
# all in ${CMAKE_BINARY_DIR}/site, which any static web server can serve.
set(site_dir "${CMAKE_BINARY_DIR}/site")
set(web_data "${CMAKE_BINARY_DIR}/web-data")
set(console_font "/usr/share/consolefonts/Uni2-VGA14.psf.gz" CACHE FILEPATH "The console font")

# The samples; with BANDSCOPE_NATIVE_SAMPLES a native build's samples folder, which holds
# the Earth scenes it imported too (scripts/web.sh passes build/release/samples).
set(BANDSCOPE_NATIVE_SAMPLES "" CACHE PATH "A native build's samples folder, Earth scenes included")
file(GLOB sample_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/samples/*")
if(BANDSCOPE_NATIVE_SAMPLES)
  file(GLOB sample_files CONFIGURE_DEPENDS "${BANDSCOPE_NATIVE_SAMPLES}/*")
endif()
set(font_file "${web_data}/share/fonts/Uni2-VGA14.psf")
add_custom_command(
  OUTPUT "${font_file}" "${web_data}/share/bandscope/HLPINF.TXT"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${web_data}/share/fonts"
          "${web_data}/share/bandscope/samples"
  COMMAND gzip -dc "${console_font}" > "${font_file}"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/assets/HLPINF.TXT"
          "${web_data}/share/bandscope/HLPINF.TXT"
  COMMAND ${CMAKE_COMMAND} -E copy ${sample_files} "${web_data}/share/bandscope/samples/"
  DEPENDS "${console_font}" "${CMAKE_SOURCE_DIR}/assets/HLPINF.TXT" ${sample_files}
  COMMENT "The web page's files: help, samples, console font")
add_custom_target(web_data DEPENDS "${font_file}" "${web_data}/share/bandscope/HLPINF.TXT")

file(GLOB web_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/frontend/web/wasm/*.cpp")
add_executable(bandscope-core ${web_sources})
target_link_libraries(bandscope-core PRIVATE bandscope_shell bandscope_render bandscope_session
                      bandscope_raster bandscope_values bandscope_web)
set_target_properties(bandscope-core PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site_dir}")
add_dependencies(bandscope-core web_data)
# Asyncify lets the core wait for a key inside the program, as it does natively.
target_link_options(bandscope-core PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=['FS']
  "--preload-file=${web_data}@/")

# The libraries the page ships, from npm at the versions of their lock file, copied into
# the site: the page fetches nothing from elsewhere.
set(web_libraries "${CMAKE_SOURCE_DIR}/src/frontend/web/libraries")
set(npm_folder "${CMAKE_BINARY_DIR}/libraries")
find_program(NPM_PROGRAM npm REQUIRED)
add_custom_command(
  OUTPUT "${site_dir}/fflate.js"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${npm_folder}" "${site_dir}"
  COMMAND ${CMAKE_COMMAND} -E copy "${web_libraries}/package.json"
          "${web_libraries}/package-lock.json" "${npm_folder}/"
  COMMAND "${NPM_PROGRAM}" ci --no-audit --no-fund --prefix "${npm_folder}"
  COMMAND ${CMAKE_COMMAND} -E copy "${npm_folder}/node_modules/fflate/umd/index.js"
          "${site_dir}/fflate.js"
  DEPENDS "${web_libraries}/package.json" "${web_libraries}/package-lock.json"
  COMMENT "The page's libraries from npm: fflate")

file(GLOB page_files LIST_DIRECTORIES false CONFIGURE_DEPENDS
     "${CMAKE_SOURCE_DIR}/src/frontend/web/site/*")
# The labs the site ships (docs/teaching.md), opened as index.html?lab=labs/NAME.json.
file(GLOB lab_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/frontend/web/site/labs/*")
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory "${site_dir}/labs"
  COMMAND ${CMAKE_COMMAND} -E copy ${page_files} "${site_dir}/"
  COMMAND ${CMAKE_COMMAND} -E copy ${lab_files} "${site_dir}/labs/"
  DEPENDS ${page_files} ${lab_files} "${site_dir}/fflate.js"
  COMMENT "The web page")
add_dependencies(web_page bandscope-core)
# The page installed and offline: its icon, and the service worker listing every file of
# the site with a version made from them, written after the rest of the site.
add_custom_target(web_offline ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/packaging/bandscope.svg"
          "${site_dir}/icon.svg"
  COMMAND ${CMAKE_COMMAND} "-DSITE=${site_dir}"
          "-DTEMPLATE=${CMAKE_SOURCE_DIR}/src/frontend/web/offline/service-worker.js.in"
          -P "${CMAKE_SOURCE_DIR}/cmake/web_service_worker.cmake"
  COMMENT "The site's service worker")
add_dependencies(web_offline web_page)

# The kernels timed in the browser by bench/web.sh, built only on request
# (-DBANDSCOPE_WEB_BENCH=ON): the timer of bench/web with the kernels as the page has
# them, with WebAssembly SIMD (bandscope-kernel-bench), and with the kernel files built
# without it (bandscope-kernel-bench-scalar), each with the two sample bands it times,
# and the page that runs them, in ${CMAKE_BINARY_DIR}/kernel-bench.
option(BANDSCOPE_WEB_BENCH "Build the browser's kernel benchmark (bench/web.sh)" OFF)
if(BANDSCOPE_WEB_BENCH)
  set(bench_dir "${CMAKE_BINARY_DIR}/kernel-bench")
  set(timer_sources "${CMAKE_SOURCE_DIR}/bench/web/kernel_timer.cpp"
                    "${CMAKE_SOURCE_DIR}/bench/web/kernel_tasks.cpp")
  set(kernel_sources screen/graphics_services.cpp screen/row_kernels.cpp display/lut_kernels.cpp
                     display/histogram_kernels.cpp ops/filter_kernels.cpp multi/multi_row_kernels.cpp)
  list(TRANSFORM kernel_sources PREPEND "${CMAKE_SOURCE_DIR}/src/")
  add_executable(bandscope-kernel-bench ${timer_sources})
  # The target's own kernel objects come before the libraries', which are then not linked.
  add_executable(bandscope-kernel-bench-scalar ${timer_sources} ${kernel_sources})
  target_compile_options(bandscope-kernel-bench-scalar PRIVATE -mno-simd128)
  foreach(bench IN ITEMS bandscope-kernel-bench bandscope-kernel-bench-scalar)
    target_link_libraries(${bench} PRIVATE bandscope_display bandscope_ops bandscope_multi
                          bandscope_screen)
    set_target_properties(${bench} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${bench_dir}")
    target_link_options(${bench} PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
      "--embed-file=${CMAKE_SOURCE_DIR}/assets/samples/SCENE_R.DAT@/share/bandscope/samples/SCENE_R.DAT"
      "--embed-file=${CMAKE_SOURCE_DIR}/assets/samples/SCENE_N.DAT@/share/bandscope/samples/SCENE_N.DAT")
  endforeach()
  add_custom_target(kernel_bench_page ALL
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/bench/web/kernel_page.html"
            "${bench_dir}/index.html"
    DEPENDS "${CMAKE_SOURCE_DIR}/bench/web/kernel_page.html")
  add_dependencies(kernel_bench_page bandscope-kernel-bench bandscope-kernel-bench-scalar)
endif()

# The kernel tests of the native suite built as the page builds the kernels, with
# WebAssembly SIMD, and run under node (scripts/web_kernel_tests.sh), so that the
# vector paths the page takes give the same bytes as the plain rules
# (-DBANDSCOPE_WEB_KERNEL_TESTS=ON; GoogleTest from Debian's sources).
option(BANDSCOPE_WEB_KERNEL_TESTS "Build the kernel tests for node (scripts/web_kernel_tests.sh)" OFF)
if(BANDSCOPE_WEB_KERNEL_TESTS)
  set(googletest_source "/usr/src/googletest" CACHE PATH "GoogleTest's sources (Debian's googletest)")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory("${googletest_source}" googletest EXCLUDE_FROM_ALL)
  set(kernel_tests display/histogram_kernels_test.cpp display/lut_kernels_test.cpp
                   multi/multi_row_kernels_test.cpp ops/filter_kernels_test.cpp
                   screen/row_kernels_test.cpp screen/draw_pixel_row_test.cpp)
  # With the native suite's main, which binds the test session the drawing kernels draw on.
  list(APPEND kernel_tests support/test_main.cpp)
  list(TRANSFORM kernel_tests PREPEND "${CMAKE_SOURCE_DIR}/tests/")
  add_executable(bandscope-kernel-tests ${kernel_tests})
  target_include_directories(bandscope-kernel-tests PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(bandscope-kernel-tests PRIVATE gtest bandscope_display bandscope_ops
                        bandscope_multi bandscope_screen)
  set_target_properties(bandscope-kernel-tests PROPERTIES SUFFIX ".js")
  target_link_options(bandscope-kernel-tests PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node)
endif()
