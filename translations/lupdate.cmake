# Runs lupdate over the sources on a copy of braidwell.ts. With UPDATE the copy replaces
# the file; without, any difference fails: a text was added or changed and not gathered.
# No line numbers in the file, so that it changes only when a text does.
set(copy ${WORK_DIR}/braidwell.ts)
if(EXISTS ${TS_FILE})
  file(COPY_FILE ${TS_FILE} ${copy})
else()
  file(REMOVE ${copy})
endif()
execute_process(
  COMMAND ${LUPDATE} -silent -source-language en -locations none -no-obsolete @${SOURCE_LIST} -ts ${copy}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${result})")
endif()
if(UPDATE)
  file(COPY_FILE ${copy} ${TS_FILE} ONLY_IF_DIFFERENT)
  message(STATUS "${TS_FILE} holds the sources' texts")
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${TS_FILE} ${copy} RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u ${TS_FILE} ${copy})
  message(FATAL_ERROR "${TS_FILE} misses texts of the sources: run `ninja update_translations`")
endif()
