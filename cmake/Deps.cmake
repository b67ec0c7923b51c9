# Files fetched by scripts/setup: SQLCipher's amalgamation and the fonts.
set(QB_SQLCIPHER_DIR "${QB_DEPS_DIR}/sqlcipher-4.5.5/src")
if(NOT EXISTS "${QB_SQLCIPHER_DIR}/sqlite3.c")
  message(FATAL_ERROR "SQLCipher's amalgamation is missing from ${QB_DEPS_DIR}: run scripts/setup first.")
endif()

find_package(Threads REQUIRED)

# SQLCipher is third-party code: built once, optimised and without the
# sanitizers, as its own static library.
# With shared project libraries it is shared too: a static copy would be
# linked into every library and executable that names it, each with its own
# global state.
add_library(qb_sqlcipher ${QB_LIBRARY_KIND} "${QB_SQLCIPHER_DIR}/sqlite3.c")
set_target_properties(qb_sqlcipher PROPERTIES DEFINE_SYMBOL "")
target_include_directories(qb_sqlcipher SYSTEM PUBLIC "${QB_SQLCIPHER_DIR}")
target_compile_definitions(qb_sqlcipher
  PUBLIC SQLITE_HAS_CODEC
  PRIVATE SQLCIPHER_CRYPTO_OPENSSL SQLITE_TEMP_STORE=2 SQLITE_THREADSAFE=1
          SQLITE_DEFAULT_FOREIGN_KEYS=1 SQLITE_ENABLE_FTS5 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
target_compile_options(qb_sqlcipher PRIVATE -O2 -w -fno-sanitize=all)
target_link_libraries(qb_sqlcipher PUBLIC OpenSSL::Crypto Threads::Threads ${CMAKE_DL_LIBS})

# Fonts shipped with the program, copied beside it into data/fonts.
set(QB_FONT_FILES
  "${QB_DEPS_DIR}/lexend-0.4.1/300Light/Lexend_300Light.ttf"
  "${QB_DEPS_DIR}/lexend-0.4.1/400Regular/Lexend_400Regular.ttf"
  "${QB_DEPS_DIR}/lexend-0.4.1/500Medium/Lexend_500Medium.ttf"
  "${QB_DEPS_DIR}/lexend-0.4.1/600SemiBold/Lexend_600SemiBold.ttf"
  "${QB_DEPS_DIR}/lexend-0.4.1/700Bold/Lexend_700Bold.ttf"
  "${QB_DEPS_DIR}/bricolage-grotesque-0.4.1/400Regular/BricolageGrotesque_400Regular.ttf"
  "${QB_DEPS_DIR}/bricolage-grotesque-0.4.1/500Medium/BricolageGrotesque_500Medium.ttf"
  "${QB_DEPS_DIR}/bricolage-grotesque-0.4.1/600SemiBold/BricolageGrotesque_600SemiBold.ttf"
  "${QB_DEPS_DIR}/bricolage-grotesque-0.4.1/700Bold/BricolageGrotesque_700Bold.ttf"
  "${QB_DEPS_DIR}/bricolage-grotesque-0.4.1/800ExtraBold/BricolageGrotesque_800ExtraBold.ttf"
  "${QB_DEPS_DIR}/material-symbols-rounded-0.4.55/400Regular/MaterialSymbolsRounded_400Regular.ttf")
set(QB_FONT_OUTPUTS "")
foreach(font IN LISTS QB_FONT_FILES)
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "Font ${font} is missing: run scripts/setup first.")
  endif()
  get_filename_component(name "${font}" NAME)
  add_custom_command(OUTPUT "${QB_FONTS_DIR}/${name}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${font}" "${QB_FONTS_DIR}/${name}"
    DEPENDS "${font}")
  list(APPEND QB_FONT_OUTPUTS "${QB_FONTS_DIR}/${name}")
endforeach()
# The text families' licences, listed by the program from these files.
foreach(pair "lexend-0.4.1;Lexend" "bricolage-grotesque-0.4.1;BricolageGrotesque")
  list(GET pair 0 package)
  list(GET pair 1 stem)
  set(licence "${QB_DEPS_DIR}/${package}/LICENSE_FONT")
  if(NOT EXISTS "${licence}")
    message(FATAL_ERROR "Font licence ${licence} is missing: run scripts/setup first.")
  endif()
  add_custom_command(OUTPUT "${QB_FONTS_DIR}/${stem}-OFL.txt"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${licence}" "${QB_FONTS_DIR}/${stem}-OFL.txt"
    DEPENDS "${licence}")
  list(APPEND QB_FONT_OUTPUTS "${QB_FONTS_DIR}/${stem}-OFL.txt")
endforeach()
add_custom_target(qb_fonts ALL DEPENDS ${QB_FONT_OUTPUTS})
