# The game started with a sound driver that cannot open (the caller sets
# ALSOFT_DRIVERS) and stopped with SIGTERM after 15 s, as the smoke test runs
# it: it must say once, in its own words, that it plays without sound, say
# nothing else of any sound, print none of OpenAL's own lines, and end
# normally.
# cmake -DGAME=<path of dunehop> -P NoSoundDevice.cmake
execute_process(COMMAND timeout --preserve-status -k 30 -s TERM 15 ${GAME}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
set(line "No sound device was found, so the game plays without sound.")
# Every line the game prints about sound.
string(REGEX MATCHALL "[^\n]*[Ss][Oo][Uu][Nn][Dd][^\n]*" mentions "${errors}${output}")
list(LENGTH mentions count)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The game ended with status ${status}:\n${errors}")
endif()
if(NOT count EQUAL 1 OR NOT mentions STREQUAL line)
  message(FATAL_ERROR "Expected the one line \"${line}\", got ${count}:\n${errors}")
endif()
if(errors MATCHES "AL lib|ALSOFT|Sanitizer|runtime error")
  message(FATAL_ERROR "OpenAL's own lines or a sanitizer report on stderr:\n${errors}")
endif()
