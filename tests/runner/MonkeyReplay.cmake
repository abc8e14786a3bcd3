# Lets the monkey play MINUTES with SEED on a fresh data folder, then replays the scenario it wrote
# with the runner on another fresh folder: the monkey must pass and the replay print the same log.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${MONKEY} --seed ${SEED} --minutes ${MINUTES} --scenario ${WORK}/played.scn
                        --data-dir ${WORK}/monkey-data
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the monkey's run ended with status ${status}; its scenario is ${WORK}/played.scn")
endif()
execute_process(COMMAND ${BIN} --headless --scenario ${WORK}/played.scn --data-dir ${WORK}/replay-data
                RESULT_VARIABLE status OUTPUT_FILE ${WORK}/replayed.log ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the replay ended with status ${status}: ${err}")
endif()
file(READ ${WORK}/played.scn.log played)
file(READ ${WORK}/replayed.log replayed)
if(NOT played STREQUAL replayed)
  message(FATAL_ERROR "the replay's log differs from the monkey's: diff ${WORK}/played.scn.log ${WORK}/replayed.log")
endif()
