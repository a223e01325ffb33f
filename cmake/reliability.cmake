# Reliability runs of the real binary playing by itself (docs/reliability.md): the soak, kill safety,
# determinism and how a run ends when it cannot finish. Each is a script in tests/reliability/.
if(NOT PIXELSHOT_TESTS)
  return()
endif()

set(PIXELSHOT_RELIABILITY_DIR ${CMAKE_SOURCE_DIR}/tests/reliability)
# A sanitized build runs about 25 times slower: the soak plays fewer levels there and the kill run
# fewer kills after longer delays (most runs must have stored progress before their kill), with the
# same rules; memory is judged by the leak checker at exit rather than by the
# resident size, which the sanitizer's quarantine of freed memory keeps growing.
if(PIXELSHOT_SANITIZE)
  set(PIXELSHOT_SOAK_LEVELS 25)
  set(PIXELSHOT_SOAK_SEED_LEVELS 15)
  set(PIXELSHOT_SOAK_WARMUP 10)
  set(PIXELSHOT_SOAK_SLACK off)
  set(PIXELSHOT_KILLS 15)
  set(PIXELSHOT_KILL_DELAY_MS 12000)
  set(PIXELSHOT_DETERMINISM_LEVELS 6)
else()
  set(PIXELSHOT_SOAK_LEVELS 100)
  set(PIXELSHOT_SOAK_SEED_LEVELS 60)
  set(PIXELSHOT_SOAK_WARMUP 20)
  set(PIXELSHOT_SOAK_SLACK 4)
  set(PIXELSHOT_KILLS 40)
  set(PIXELSHOT_KILL_DELAY_MS 900)
  set(PIXELSHOT_DETERMINISM_LEVELS 12)
endif()

add_test(NAME reliability.soak
  COMMAND ${PIXELSHOT_RELIABILITY_DIR}/soak.sh $<TARGET_FILE:pixelshot>
    ${PIXELSHOT_SOAK_LEVELS} 7 ${PIXELSHOT_SOAK_WARMUP} ${PIXELSHOT_SOAK_SLACK})
# The same rules with frames of uneven length (1/144 to 1/20 s), on another seed.
add_test(NAME reliability.soak_uneven_frames
  COMMAND ${PIXELSHOT_RELIABILITY_DIR}/soak.sh $<TARGET_FILE:pixelshot>
    ${PIXELSHOT_SOAK_LEVELS} 11 ${PIXELSHOT_SOAK_WARMUP} ${PIXELSHOT_SOAK_SLACK} --frame-jitter)
# The same rules for a player who leaves levels through Home and the back key at moments drawn from the
# seed (right after the last block, with a key in flight): every level still pays what it took, and a
# level pays its key once.
add_test(NAME reliability.soak_leaving_levels
  COMMAND ${PIXELSHOT_RELIABILITY_DIR}/soak.sh $<TARGET_FILE:pixelshot>
    ${PIXELSHOT_SOAK_SEED_LEVELS} 12 ${PIXELSHOT_SOAK_WARMUP} ${PIXELSHOT_SOAK_SLACK} --leave-levels)
# More seeds, each a shorter run beside the others rather than one longer run: the players the seeds
# make take other choices (videos, chests, weapons) and meet other screens in other orders.
set(PIXELSHOT_SOAK_SEEDS 8 9)
set(PIXELSHOT_SOAK_SEED_TESTS)
foreach(seed IN LISTS PIXELSHOT_SOAK_SEEDS)
  add_test(NAME reliability.soak_seed${seed}
    COMMAND ${PIXELSHOT_RELIABILITY_DIR}/soak.sh $<TARGET_FILE:pixelshot>
      ${PIXELSHOT_SOAK_SEED_LEVELS} ${seed} ${PIXELSHOT_SOAK_WARMUP} ${PIXELSHOT_SOAK_SLACK})
  list(APPEND PIXELSHOT_SOAK_SEED_TESTS reliability.soak_seed${seed})
endforeach()
add_test(NAME reliability.kill_safety
  COMMAND ${PIXELSHOT_RELIABILITY_DIR}/kill_safety.sh $<TARGET_FILE:pixelshot>
    ${PIXELSHOT_KILLS} 1 ${PIXELSHOT_KILL_DELAY_MS})
add_test(NAME reliability.determinism
  COMMAND ${PIXELSHOT_RELIABILITY_DIR}/determinism.sh $<TARGET_FILE:pixelshot>
    ${CMAKE_SOURCE_DIR}/tests/e2e/level_loop.txt ${PIXELSHOT_DETERMINISM_LEVELS} 3)
add_test(NAME reliability.autoplay_ends
  COMMAND ${PIXELSHOT_RELIABILITY_DIR}/autoplay_ends.sh $<TARGET_FILE:pixelshot>)
# The kill run times its kills from each start: the extra seeds start once it is done, so that they do
# not slow its starts on a busy machine.
set_tests_properties(${PIXELSHOT_SOAK_SEED_TESTS} PROPERTIES DEPENDS reliability.kill_safety)
set_tests_properties(reliability.soak reliability.soak_uneven_frames ${PIXELSHOT_SOAK_SEED_TESTS} reliability.kill_safety reliability.determinism reliability.autoplay_ends
  PROPERTIES LABELS reliability TIMEOUT 900
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
# These are the suite's longest runs: ctest starts the costliest first (until a run in the same tree
# has measured them), so that they do not come last and leave the other cores idle at the end. The
# figures are about their seconds (Release; sanitized); the kill run comes first among equals as the
# extra seeds wait for it.
if(PIXELSHOT_SANITIZE)
  set(costs kill_safety 150 soak 147 determinism 138 soak_uneven_frames 96 soak_seed8 64 soak_seed9 67)
else()
  set(costs kill_safety 30 soak 20 soak_uneven_frames 17 determinism 12 soak_seed8 10 soak_seed9 10)
endif()
while(costs)
  list(POP_FRONT costs name cost)
  if(TEST reliability.${name})
    set_tests_properties(reliability.${name} PROPERTIES COST ${cost})
  endif()
endwhile()
