# The code that makes no platform calls: the module links it, and the host build
# takes it for the category checker and the fuzz targets.
set(VERBOLUX_PURE_SOURCES
  ${PROJECT_SOURCE_DIR}/frame/command_line.cpp
  ${PROJECT_SOURCE_DIR}/saver/categories.cpp
  ${PROJECT_SOURCE_DIR}/saver/layout.cpp
  ${PROJECT_SOURCE_DIR}/saver/random_start.cpp
  ${PROJECT_SOURCE_DIR}/saver/utf8.cpp
  ${PROJECT_SOURCE_DIR}/settings/speeds.cpp
  ${PROJECT_SOURCE_DIR}/utils/text.cpp)
