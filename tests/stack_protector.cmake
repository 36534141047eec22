# Checks that the module is built with a stack protector: each source that keeps a
# fixed buffer on the stack calls the protector's check, and the protector's failure
# routine is linked into the module. Run with -DNM=... -DOBJECTS=a|b|... -DMODULE=....
# Every source of the module that keeps a text buffer on the stack.
set(SOURCES_WITH_BUFFERS
  config/config.cpp frame/frame.cpp saver/categories.cpp saver/category_file.cpp saver/render.cpp
  saver/saver.cpp saver/sequence.cpp settings/settings.cpp)
string(REPLACE "|" ";" OBJECTS "${OBJECTS}")
foreach(source IN LISTS SOURCES_WITH_BUFFERS)
  set(object "")
  foreach(candidate IN LISTS OBJECTS)
    if(candidate MATCHES "/${source}\\.obj$")
      set(object ${candidate})
    endif()
  endforeach()
  if(NOT object)
    message(FATAL_ERROR "no object of ${source} among the module's")
  endif()
  execute_process(COMMAND ${NM} ${object} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed OR NOT symbols MATCHES " T ")
    message(FATAL_ERROR "${NM} read no code from ${object}")
  endif()
  if(NOT symbols MATCHES " U ___stack_chk_fail\n")
    message(FATAL_ERROR "${source} is built without a stack protector")
  endif()
endforeach()
file(STRINGS ${MODULE} failureMessage REGEX "stack smashing detected")
if(NOT failureMessage)
  message(FATAL_ERROR "${MODULE} holds no stack protector")
endif()
