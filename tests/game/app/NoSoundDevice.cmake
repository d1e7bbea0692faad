# The game started with OpenAL's default drivers on a machine without a
# sound device, and stopped with SIGTERM after 15 s, as the smoke test runs
# it: the one line in its own words that it plays without sound is all it
# prints (none of the sound libraries' own lines), and it ends normally. On a
# machine with a sound device the game opens it and says nothing, so the test
# is skipped there.
# cmake -DGAME=<path of dunehop> -P NoSoundDevice.cmake
unset(ENV{ALSOFT_DRIVERS})
unset(ENV{ALSOFT_LOGLEVEL})
# What OpenAL's default drivers open: an ALSA or OSS device, or a PulseAudio
# or PipeWire server.
set(outputs /dev/snd /dev/dsp)
if(DEFINED ENV{XDG_RUNTIME_DIR})
  list(APPEND outputs "$ENV{XDG_RUNTIME_DIR}/pulse/native" "$ENV{XDG_RUNTIME_DIR}/pipewire-0")
endif()
foreach(output IN LISTS outputs)
  if(EXISTS "${output}")
    message("Skipped: this machine has a sound device (${output}).")
    return()
  endif()
endforeach()
if(DEFINED ENV{PULSE_SERVER})
  message("Skipped: this machine has a sound server ($ENV{PULSE_SERVER}).")
  return()
endif()

execute_process(COMMAND timeout --preserve-status -k 30 -s TERM 15 ${GAME}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The game ended with status ${status}:\n${errors}")
endif()
set(line "No sound device was found, so the game plays without sound.")
# Every line the game prints, on either stream.
string(REGEX MATCHALL "[^\n]*\n|[^\n]+$" lines "${output}${errors}")
list(LENGTH lines count)
if(NOT count EQUAL 1 OR NOT "${output}${errors}" STREQUAL "${line}\n")
  message(FATAL_ERROR "Expected the one line \"${line}\", got ${count}:\n${output}${errors}")
endif()
