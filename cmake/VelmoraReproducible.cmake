# The same sources give the same program, byte for byte, wherever and whenever
# they are built: students and their antivirus can then check a download
# against a build of their own, and a signature removed gives back that file.
#  - GNU ld stamps the PE header with the link time (or SOURCE_DATE_EPOCH);
#    the loader does not need it, so it stays 0.
#  - __FILE__ (assert, library headers) would carry the folder the sources
#    were cloned into and the build folder; both are written relative.
add_link_options(-Wl,--no-insert-timestamp)
# GCC tries the map given last first: the build folder may lie inside the sources.
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>
                    $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>)
